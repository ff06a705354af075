#pragma once
// The inverse hyperbolic tangent of a ratio in extended precision, without the C library's
// atanhl or a logarithm: a table and a short series, whose plain arithmetic overlaps from one
// sample to the next. Inline, for the sample loops that use it.

#include "float_fault.h"

namespace hyperbolic_arc_tangent_detail {

// An extended value as the double nearest to it and the double nearest to the rest.
struct TSplitValue {
    double hi, lo;
};
// atanh(k / 512), k = 0 to 385 (just beyond 3/4).
inline constexpr int kSteps = 512;
inline constexpr TSplitValue kValues[386] = {
#include "hyperbolic_arc_tangent_table.inc"
};

} // namespace hyperbolic_arc_tangent_detail

// The largest ratio HyperbolicArcTangent takes.
inline constexpr long double kHyperbolicArcTangentMost = 0.75L;

// atanh(s / n) for 0 <= s <= 3/4 n, n > 0 and finite, within a few units in the last place.
[[gnu::always_inline]] inline long double HyperbolicArcTangent(long double s, long double n) {
    using namespace hyperbolic_arc_tangent_detail;
    // The constants as doubles, written out: with the rounding mode a run-time setting, the
    // compiler does not fold 1 / 3.0 and its kind. 1.5 * 2^54 has units in the last place of
    // 1 / 512 in the extended format, so adding and taking it away rounds to the table's step.
    constexpr double kToSteps = 0x1.8p54, kThird = 0x1.5555555555555p-2, kFifth = 0.2;
    constexpr double kSeventh = 0x1.2492492492492p-3;
    // q = s / n is reduced to the nearest step c = k / 512: atanh(q) = atanh(c) + atanh(r) with
    // r = (q - c) / (1 - q c), |r| <= 1/1024 / (1 - 3/4 (3/4 + 1/1024)) < 2^-8, where the series
    // up to r^7 leaves a relative error below 2^-66. The series beyond r, below 2^-16 of it, and
    // the table's rest are summed in doubles: exact enough at that size, and off the x87, whose
    // stack would otherwise spill to memory.
    const long double q = s / n;
    const long double c = (q + kToSteps) - kToSteps;
    const int k = platform::RoundToInt32Unchecked(c * kSteps);
    const long double r = (q - c) / (1 - q * c);
    const double rest = static_cast<double>(r), u = rest * rest;
    const TSplitValue& value = kValues[k];
    const double small = value.lo + (rest * u) * (kThird + u * (kFifth + u * kSeventh));
    return (r + small) + value.hi;
}
