#!/usr/bin/env python3
"""Writes engine/sine_cosine_table.inc, the table of engine/sine_cosine.h.

For each k = 0 to 805 (k / 256 just beyond pi), the sine and cosine of k / 256, each as the
double nearest to it and the double nearest to the rest. Needs python3-mpmath.
"""
import pathlib

from mpmath import cos, mp, mpf, sin

mp.prec = 200
STEPS = 256
LAST = 805

lines = [
    "// Written by tools/sine_cosine_table.py: the sine and cosine of k / 256, k = 0 to 805, each",
    "// as a double and the rest.",
]
for k in range(LAST + 1):
    angle = mpf(k) / STEPS
    parts = []
    for value in (sin(angle), cos(angle)):
        hi = float(value)
        parts += [hi, float(value - mpf(hi))]
    lines.append("{" + ", ".join(p.hex() for p in parts) + "},")
out = pathlib.Path(__file__).resolve().parent.parent / "engine" / "sine_cosine_table.inc"
out.write_text("\n".join(lines) + "\n")
