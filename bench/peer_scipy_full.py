#!/usr/bin/python3
"""The stages of RESP.XX.NR008..HHZ.130.1.100 through scipy: freqs_zpk for the analogue stage,
freqz for each digital one, multiplied, on the benchmark's 1234-point grid: the largest
relative difference of the amplitudes against ours, and the time of one evaluation against
ours.

    peer_scipy_full.py DIR [--bench-json FILE]

DIR holds nr008.stages and nr008.curve as written by
`veskarin_full_response_bench --dump-full DIR`.
"""
import argparse
import json
import math
import os
import timeit

import numpy as np
from scipy.signal import freqs_zpk, freqz, freqz_zpk

PZ, COEFFICIENTS, FIR = 1, 2, 3
RADIANS, HERTZ, DIGITAL = 0, 1, 2
ODD, EVEN = 1, 2


def read_stages(path):
    stages = []
    with open(path) as f:
        for line in f:
            kind, *v = line.split()
            if kind == "stage":
                stages.append(dict(filter=int(v[1]), domain=int(v[2]), a0=float(v[3]),
                                   fn=float(v[4]), has_gain=v[5] == "1", gain=float(v[6]),
                                   fg=float(v[7]), rate=float(v[8]), symmetry=int(v[9]),
                                   zeros=[], poles=[], num=[], den=[]))
            elif kind in ("zero", "pole"):
                stages[-1][kind + "s"].append(complex(float(v[0]), float(v[1])))
            else:
                stages[-1][kind].append(float(v[0]))
    return stages


def taps(s):
    t = list(s["num"])
    if s["filter"] == FIR and s["symmetry"] and t:
        t += t[:-1][::-1] if s["symmetry"] == ODD else t[::-1]
    return np.array(t)


def filter_at(s, f):
    f = np.atleast_1d(np.asarray(f, dtype=float))
    w = 2 * math.pi * f
    if s["filter"] == PZ and s["domain"] != DIGITAL:
        return freqs_zpk(s["zeros"], s["poles"], s["a0"], worN=f if s["domain"] == HERTZ else w)[1]
    if s["filter"] == PZ:
        return freqz_zpk(s["zeros"], s["poles"], s["a0"], worN=f, fs=s["rate"])[1]
    if s["filter"] in (COEFFICIENTS, FIR) and s["num"]:
        b = taps(s)
        a = s["den"] if s["den"] else [1.0]
        h = freqz(b, a, worN=f, fs=s["rate"])[1]
        if not s["den"]:  # about the middle tap, as ours
            h = h * np.exp(1j * w * (len(b) - 1) / 2 / s["rate"])
        return h
    return np.ones_like(w, dtype=complex)


def scale(s):
    if not s["has_gain"]:
        return 1.0
    again = (s["filter"] == PZ and s["fn"] != s["fg"]) or (
        s["filter"] in (COEFFICIENTS, FIR) and s["domain"] == DIGITAL and s["num"] and s["fg"] == 0)
    return s["gain"] / abs(filter_at(s, s["fg"])[0]) if again else s["gain"]


def complete(stages, f):
    h = np.ones(len(f), dtype=complex)
    for s in stages:
        h = h * filter_at(s, f) * scale(s)
    return h


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("dir")
    parser.add_argument("--bench-json")
    args = parser.parse_args()
    stages = read_stages(os.path.join(args.dir, "nr008.stages"))
    data = np.loadtxt(os.path.join(args.dir, "nr008.curve"))
    f, ours = data[:, 0], data[:, 1]
    theirs = np.abs(complete(stages, f))
    print("largest relative difference of the amplitudes: %.3g" % np.max(np.abs(ours - theirs) / theirs))
    calls = 20
    seconds = min(timeit.repeat(lambda: complete(stages, f), number=calls, repeat=5)) / calls
    print("scipy: %.1f us per evaluation of %d frequencies" % (seconds * 1e6, len(f)))
    if args.bench_json:
        with open(args.bench_json) as j:
            for b in json.load(j)["benchmarks"]:
                if b["name"] == "BM_FullResponseNr008":
                    mine = b["real_time"] * {"us": 1e-6, "ms": 1e-3, "ns": 1e-9}[b["time_unit"]]
                    print("ours: %.1f us, %.1f times faster (target: at least 5)" % (mine * 1e6, seconds / mine))


if __name__ == "__main__":
    main()
