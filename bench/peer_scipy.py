#!/usr/bin/python3
"""The pole-zero sets of the benchmark through scipy.signal.freqs_zpk on the same 1234-point
grid: the largest relative difference of the amplitudes against ours, and the time of one call.

    peer_scipy.py DIR [--bench-json FILE]

DIR holds <set>.pz and <set>.curve as written by `veskarin_bench --dump-curve DIR`.  With the
benchmark's JSON output the ratios of our times to scipy's are printed as well.
"""
import argparse
import glob
import json
import math
import os
import sys
import timeit

import numpy as np
from scipy.signal import freqs_zpk


def read_set(path):
    zeros, poles, constant = [], [], 0.0
    with open(path) as f:
        for line in f:
            kind, *values = line.split()
            if kind == "constant":
                constant = float(values[0])
            elif kind == "zero":
                zeros.append(complex(float(values[0]), float(values[1])))
            elif kind == "pole":
                poles.append(complex(float(values[0]), float(values[1])))
    return np.array(zeros), np.array(poles), constant


def read_curve(path):
    data = np.loadtxt(path)
    return data[:, 0], data[:, 1]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("dir")
    parser.add_argument("--bench-json")
    args = parser.parse_args()

    two_pi = 8.0 * math.atan(1.0)
    scipy_times = {}
    worst = 0.0
    for pz in sorted(glob.glob(os.path.join(args.dir, "*.pz"))):
        name = os.path.splitext(os.path.basename(pz))[0]
        zeros, poles, constant = read_set(pz)
        frequencies, ours = read_curve(os.path.join(args.dir, name + ".curve"))
        w = two_pi * frequencies
        _, h = freqs_zpk(zeros, poles, constant, worN=w)
        theirs = 1e9 * np.abs(h)
        rel = np.max(np.abs(ours - theirs) / np.abs(theirs))
        worst = max(worst, rel)
        calls = 2000
        seconds = min(timeit.repeat(lambda: freqs_zpk(zeros, poles, constant, worN=w), number=calls, repeat=5)) / calls
        scipy_times[name] = seconds
        print(f"{name}: {len(zeros)} zeros, {len(poles)} poles, {len(frequencies)} points: "
              f"max relative difference {rel:.3e}, freqs_zpk {seconds * 1e6:.1f} us per call")

    status = 0
    if worst > 1e-12:
        print(f"FAIL: amplitudes differ from scipy by {worst:.3e} (limit 1e-12)")
        status = 1

    if args.bench_json and "broadband" in scipy_times:
        with open(args.bench_json) as f:
            report = json.load(f)
        bench = {b["name"]: b for b in report["benchmarks"]}
        path = report.get("context", {}).get("vector_path", "?")

        def ns(name):
            # with --benchmark_repetitions the median stands for the benchmark
            b = bench.get(name + "_median", bench.get(name))
            scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}[b.get("time_unit", "ns")]
            return b["cpu_time"] * scale

        scipy_ns = scipy_times["broadband"] * 1e9
        evaluation = ns("BM_CurveEvaluation")
        plain = ns("BM_CurvePlainPerPoint")
        listing = ns("BM_ListingOnly")
        yardstick = ns("BM_ListingPlainSnprintf")
        print(f"evaluation (1234 points, vector path {path}): {evaluation / 1e3:.1f} us; "
              f"freqs_zpk / ours = {scipy_ns / evaluation:.1f} (target >= 10); "
              f"plain per-point loop / ours = {plain / evaluation:.1f}")
        for b in report["benchmarks"]:
            if (b.get("run_name", "").startswith("BM_CurveEvaluationOnPath/") and not b.get("error_occurred")
                    and b.get("aggregate_name", "median") == "median"):
                t = ns(b["run_name"])
                print(f"  {b.get('label', b['run_name'])}: {t / 1e3:.1f} us, freqs_zpk / ours = {scipy_ns / t:.1f}")
        print(f"curve without listing {ns('BM_CurveWithoutListing') / 1e3:.1f} us, "
              f"with listing {ns('BM_CurveWithListing') / 1e3:.1f} us")
        print(f"listing (1234 lines): {listing / 1e3:.1f} us (target < 200); two snprintf a line: "
              f"{yardstick / 1e3:.1f} us, ratio {yardstick / listing:.1f}")
        print(f"FapCalibrationAt on 131071 characters: {ns('BM_FapCalibrationAtMaximal') / 1e3:.1f} us (target < 500); "
              f"ReformatFapLines: {ns('BM_ReformatFapLinesMaximal') / 1e3:.1f} us; "
              f"ReadPoleZeroSet: {ns('BM_ReadPoleZeroSet') / 1e3:.2f} us")
    return status


if __name__ == "__main__":
    sys.exit(main())
