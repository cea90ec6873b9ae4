#!/usr/bin/python3
"""Every response file of a folder through veskarin-cli against scipy.signal.freqs_zpk.

    realdata_scipy.py VESKARIN_CLI DIR

For each file the poles, zeros, constant and header fields are read here, independently of
the program (SAC pole-zero files with data-centre headers, GSE2 CAL2/PAZ2/DIG2 files, bare
pole-zero bodies), and compared with `blocks` (fields) and `curve --precise` (amplitudes, in
displacement and velocity, within 1e-10 relative).  Exit status 1 on any difference.
"""
import math
import os
import re
import subprocess
import sys

import numpy as np
from scipy.signal import freqs_zpk

UNITS = {"M": (1.0, 0), "METER": (1.0, 0), "NM": (1e9, 0), "M/S": (1.0, 1), "NM/S": (1e9, 1), "M/S**2": (1.0, 2), "NM/S**2": (1e9, 2)}
KEYS = [("NETWORK", "net"), ("STATION", "sta"), ("LOCATION", "loc"), ("CHANNEL", "cha"), ("COMPONENT", "cha"),
        ("START", "start"), ("EFFECTIVE", "start"), ("ENDDATE", "end"), ("END", "end"), ("INPUT UNIT", "unit")]


def timestamp(text):
    """year.month.day hh:mm:ss of a header time; '' for none or an open end."""
    numbers = [int(n) for n in re.findall(r"\d+", text.split(".")[0] if "T" in text else text)][:6]
    if not numbers:
        return ""
    numbers += [0] * (6 - len(numbers))
    return "%04d.%02d.%02d %02d:%02d:%02d" % tuple(numbers)


def sac_blocks(lines):
    blocks, cur, section = [], None, None

    def new():
        return {"head": {}, "zeros": [], "poles": [], "nz": 0, "np": 0, "k": 1.0, "body": False}

    cur = new()
    for line in lines:
        s = line.strip()
        if line.startswith("*"):
            rest = line[1:].strip()
            key = next(((k, f) for k, f in KEYS if re.match(re.escape(k) + r"(\W|$)", rest)), None)
            if cur["body"] and (key or rest.startswith("****") or rest.startswith("CHANNEL(NSCL)")):
                blocks.append(cur)
                cur = new()
            if key and not cur["body"]:
                value = re.sub(r"^\s*(\([^)]*\))?\s*:?", "", rest[len(key[0]):]).strip()
                cur["head"][key[1]] = value
            continue
        if not s:
            continue
        word = s.split()[0]
        if word in ("ZEROS", "POLES", "CONSTANT"):
            cur["body"] = True
            section = word
            value = s.split()[1]
            if word == "ZEROS":
                cur["nz"] = int(value)
            elif word == "POLES":
                cur["np"] = int(value)
            else:
                cur["k"] = float(value)
            continue
        re_, im = (s.split() + ["0"])[:2]
        (cur["zeros"] if section == "ZEROS" else cur["poles"]).append(complex(float(re_), float(im)))
    if cur["body"]:
        blocks.append(cur)
    out = []
    for b in blocks:
        h = b["head"]
        zeros = b["zeros"] + [0j] * (b["nz"] - len(b["zeros"]))
        factor, order = UNITS[h.get("unit", "M").upper()]
        zeros += [0j] * order
        end = timestamp(h.get("end", ""))
        if end >= "2037.12.31":
            end = ""
        out.append(({"net": h.get("net", ""), "sta": h.get("sta", ""), "loc": h.get("loc", ""),
                     "cha": h.get("cha", ""), "start": timestamp(h.get("start", "")), "end": end},
                    zeros, b["poles"], b["k"] * factor))
    return out


def gse2_blocks(lines):
    cal2 = lines[0]
    zeros, poles, k, i = [], [], 1e9, 1
    while i < len(lines):
        line = lines[i]
        i += 1
        if line.startswith("PAZ2"):
            k *= float(line[10:25])
            n_poles, n_zeros = int(line[40:43]), int(line[44:47])
            for j in range(n_poles + n_zeros):
                re_, im = lines[i].split()[:2]
                (poles if j < n_poles else zeros).append(complex(float(re_), float(im)))
                i += 1
        elif line.startswith("DIG2"):
            k *= float(line[8:23])
    head = {"net": "", "sta": cal2[5:10].strip(), "loc": "", "cha": cal2[11:14].strip(),
            "start": timestamp(cal2[57:67] + " " + cal2[68:73]), "end": ""}
    return [(head, zeros, poles, k)]


def main():
    cli, folder = sys.argv[1], sys.argv[2]
    two_pi = 8.0 * math.atan(1.0)
    failures = 0
    for name in sorted(os.listdir(folder)):
        if name.endswith(".md"):
            continue
        path = os.path.join(folder, name)
        with open(path, encoding="latin-1") as f:
            lines = f.read().splitlines()
        headerless = not lines[0].startswith(("*", "CAL2"))
        expected = gse2_blocks(lines) if lines[0].startswith("CAL2") else sac_blocks(lines)
        fmt = ["--format", "sac"] if headerless else []
        listing = subprocess.run([cli, "blocks", path] + fmt, capture_output=True, text=True, check=True).stdout
        rows = [r.split("\t") for r in listing.splitlines()]
        if len(rows) != len(expected):
            print(f"{name}: {len(rows)} blocks, the file has {len(expected)}")
            failures += 1
            continue
        for n, (row, (head, zeros, poles, k)) in enumerate(zip(rows, expected), start=1):
            fields = [head["net"], head["sta"], head["loc"], head["cha"], head["start"] if not headerless else row[5],
                      head["end"]]
            if row[1:7] != fields:
                print(f"{name} block {n}: fields {row[1:7]}, the header states {fields}")
                failures += 1
            for motion, order in (("f", 0), ("f1", 1)):
                out = subprocess.run([cli, "curve", path, "--block", str(n), "--precise", "--motion", motion] + fmt,
                                     capture_output=True, text=True, check=True).stdout
                data = np.array([[float(v) for v in l.split()] for l in out.splitlines()])
                _, h = freqs_zpk(np.array(zeros), np.array(poles), k, worN=two_pi * data[:, 0])
                theirs = 1e9 * np.abs(h / (1j * two_pi * data[:, 0]) ** order)
                rel = np.max(np.abs(data[:, 1] - theirs) / np.abs(theirs))
                status = "ok" if rel <= 1e-10 else "DIFFERS"
                print(f"{name} block {n} {motion}: {len(data)} points, largest relative difference {rel:.3g} {status}")
                failures += rel > 1e-10
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
