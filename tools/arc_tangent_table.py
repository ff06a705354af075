#!/usr/bin/env python3
"""Writes engine/arc_tangent_table.inc, the table of engine/arc_tangent.h.

For each of the four cases of a direction (x, y), y > 0 (steep: y > |x|; behind: x < 0), and
each k = 0 to 512, the angle of the direction whose reduced slope is k / 512:
    atan(k/512), pi/2 - atan(k/512), pi - atan(k/512), pi/2 + atan(k/512)
as the double nearest to it and the double nearest to the rest. Needs python3-mpmath.
"""
import pathlib

from mpmath import atan, mp, mpf, pi

mp.prec = 200
STEPS = 512

lines = [
    "// Written by tools/arc_tangent_table.py: for flat, steep, behind, steep and behind, the",
    f"// angles with reduced slope k / {STEPS}, k = 0 to {STEPS}, each as a double and the rest.",
]
for case in range(4):
    steep, behind = case & 1, case >> 1
    for k in range(STEPS + 1):
        a = atan(mpf(k) / STEPS)
        angle = [a, pi / 2 - a, pi - a, pi / 2 + a][case]
        hi = float(angle)
        lo = float(angle - mpf(hi))
        lines.append(f"{{{hi.hex()}, {lo.hex()}}},")
out = pathlib.Path(__file__).resolve().parent.parent / "engine" / "arc_tangent_table.inc"
out.write_text("\n".join(lines) + "\n")
