#!/usr/bin/env python3
"""Writes engine/log_table.inc, the table of engine/log_one_plus.h.

For each k = 0 to 512, the natural logarithm of 1 + k/512 as the double nearest to it and the
double nearest to the rest. Needs python3-mpmath.
"""
import pathlib

from mpmath import log, mp, mpf

mp.prec = 200
STEPS = 512

lines = [
    "// Written by tools/log_table.py: the logarithms of 1 + k / 512, k = 0 to 512, each as a",
    "// double and the rest.",
]
for k in range(STEPS + 1):
    value = log(1 + mpf(k) / STEPS)
    hi = float(value)
    lo = float(value - mpf(hi))
    lines.append(f"{{{hi.hex()}, {lo.hex()}}},")
out = pathlib.Path(__file__).resolve().parent.parent / "engine" / "log_table.inc"
out.write_text("\n".join(lines) + "\n")
