#pragma once
// The angle of a direction in the plane, in extended precision, without the x87's fpatan: a
// table and a short series, whose plain arithmetic overlaps from one sample to the next where
// the microcoded instruction makes each wait for the one before. Inline, for the sample loops
// that use it.

#include <cmath>

#include "float_fault.h"

namespace arc_tangent_detail {

// An extended value as the double nearest to it and the double nearest to the rest: a double
// loads several times faster than an extended value.
struct TSplitAngle {
    double hi, lo;
};
// For flat, steep, behind, steep and behind (see AngleOverHeight), the angle of the direction
// whose reduced slope is k / 512, k = 0 to 512.
inline constexpr int kSteps = 512;
inline constexpr TSplitAngle kAngles[4 * (kSteps + 1)] = {
#include "arc_tangent_table.inc"
};
// For each case, plus one where its angle grows with the reduced slope, minus one where it
// shrinks.
inline constexpr double kTurns[4] = {1, -1, -1, 1};

} // namespace arc_tangent_detail

// atan2(y, x) for y > 0 and operands of the size of doubles: the angle of the direction (x, y)
// from the x axis, in [0, pi].
[[gnu::always_inline]] inline long double AngleOfDirection(long double y, long double x) {
    using namespace arc_tangent_detail;
    // The constants as doubles, written out: with the rounding mode a run-time setting, the
    // compiler does not fold 1 / 3.0 and its kind. 1.5 * 2^54 has units in the last place of
    // 1 / 512 in the extended format, so adding and taking it away rounds to the table's step.
    constexpr double kToSteps = 0x1.8p54, kThird = 0x1.5555555555555p-2, kFifth = 0.2;
    // Reduced to q = low / high in [0, 1], then to the nearest step c = k / 512:
    // atan(q) = atan(c) + atan(r) with r = (q - c) / (1 + q c), |r| <= 1/1024, where the series
    // up to r^5 leaves a relative error below 2^-62. The table's angle for the case, with the
    // turn applied to r, gives the angle of (x, y); the result is off by a few units in the last
    // place. Few operations matter more here than a short chain: a sample loop overlaps
    // neighbouring samples only as far as the x87's queue holds them. The series beyond r, below
    // 2^-20 of it, and the table's rest are summed in doubles: exact enough at that size, and off
    // the x87, whose stack would otherwise spill to memory.
    const long double ax = fabsl(x);
    const bool steep = y > ax;
    // The case as one integer, so that each comparison is made once.
    const int side = (steep ? 1 : 0) + (x < 0 ? 2 : 0);
    const long double low = steep ? ax : y, high = steep ? y : ax;
    const long double q = low / high;
    const long double c = (q + kToSteps) - kToSteps;
    const int k = platform::RoundToInt32Unchecked(c * kSteps);
    const long double r = (q - c) * kTurns[side] / (1 + q * c);
    const double rest = static_cast<double>(r), u = rest * rest;
    const TSplitAngle& angle = kAngles[side * (kSteps + 1) + k];
    const double small = angle.lo + (rest * u) * (u * kFifth - kThird);
    return (r + small) + angle.hi;
}

// atan2(y, x) / y for y > 0 and operands of the size of doubles: the angle of the direction
// (x, y) from the x axis, in [0, pi], per unit of its height.
inline long double AngleOverHeight(long double y, long double x) {
    return AngleOfDirection(y, x) / y;
}
