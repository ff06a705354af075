#!/usr/bin/env python3
"""Writes engine/hyperbolic_arc_tangent_table.inc, the table of engine/hyperbolic_arc_tangent.h.

For each k = 0 to 385 (k / 512 just beyond 3/4), the inverse hyperbolic tangent of k / 512 as
the double nearest to it and the double nearest to the rest. Needs python3-mpmath.
"""
import pathlib

from mpmath import atanh, mp, mpf

mp.prec = 200
STEPS = 512
LAST = 385

lines = [
    "// Written by tools/hyperbolic_arc_tangent_table.py: the inverse hyperbolic tangents of",
    "// k / 512, k = 0 to 385, each as a double and the rest.",
]
for k in range(LAST + 1):
    value = atanh(mpf(k) / STEPS)
    hi = float(value)
    lo = float(value - mpf(hi))
    lines.append(f"{{{hi.hex()}, {lo.hex()}}},")
out = pathlib.Path(__file__).resolve().parent.parent / "engine" / "hyperbolic_arc_tangent_table.inc"
out.write_text("\n".join(lines) + "\n")
