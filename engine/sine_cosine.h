#pragma once
// The sine and cosine of an angle in [0, pi] in extended precision, without the C library's
// sinl and cosl: a table and a short series, whose plain arithmetic overlaps from one sample to
// the next. Inline by force, for the sample loops that use them: called, they would send the
// whole x87 stack of every sample to memory.

#include "float_fault.h"

namespace sine_cosine_detail {

// The sine and cosine of k / 256, k = 0 to 805 (just beyond pi), each as the double nearest to
// it and the double nearest to the rest.
struct TSplitSineCosine {
    double sinHi, sinLo, cosHi, cosLo;
};
inline constexpr int kSteps = 256;
inline constexpr TSplitSineCosine kSineCosines[806] = {
#include "sine_cosine_table.inc"
};

// u = a + r with a the nearest step of the table and |r| <= 1/512, and the small series of r:
// sin r = r + s and cos r = 1 + c, whose first term left out is below 2^-66 of the result.
struct TReducedAngle {
    const TSplitSineCosine* step; // sin a and cos a
    long double r;
    double rest; // r as a double
    double s, c;
};

[[gnu::always_inline]] inline TReducedAngle Reduce(long double u) {
    // The constants as doubles, written out: with the rounding mode a run-time setting, the
    // compiler does not fold 1 / 6.0 and its kind. 1.5 * 2^55 has units in the last place of
    // 1 / 256 in the extended format, so adding and taking it away rounds to the table's step.
    constexpr double kToSteps = 0x1.8p55, kSixth = 0x1.5555555555555p-3;
    constexpr double kOver120 = 0x1.1111111111111p-7, kOver24 = 0x1.5555555555555p-5;
    constexpr double kOver720 = 0x1.6c16c16c16c17p-10;
    const long double a = (u + kToSteps) - kToSteps;
    const int k = platform::RoundToInt32Unchecked(a * kSteps);
    const long double r = u - a; // exact: u and a are within 1/512 of each other
    const double rest = static_cast<double>(r), v = rest * rest;
    const double s = (rest * v) * (v * kOver120 - kSixth);
    const double c = v * (v * (kOver24 - v * kOver720) - 0.5);
    return {&kSineCosines[k], r, rest, s, c};
}

} // namespace sine_cosine_detail

// sin u and cos u for u in [0, pi], each within a few units in the last place of the result or
// of the rounding of u itself.
[[gnu::always_inline]] inline void SineCosineOf(long double u, long double& sine,
                                                long double& cosine) {
    // sin u = sin a cos r + cos a sin r and cos u = cos a cos r - sin a sin r. Only the products
    // with r need the extended format; every other term is below 2^-18 of the result, or the
    // rest of a table entry, and is summed in doubles, off the x87, whose stack would otherwise
    // spill to memory.
    const sine_cosine_detail::TReducedAngle x = sine_cosine_detail::Reduce(u);
    const sine_cosine_detail::TSplitSineCosine& t = *x.step;
    const double sineSmall = (t.sinLo + t.cosLo * x.rest) + (t.cosHi * x.s + t.sinHi * x.c);
    const double cosineSmall = (t.cosLo - t.sinLo * x.rest) + (t.cosHi * x.c - t.sinHi * x.s);
    sine = (t.cosHi * x.r + sineSmall) + t.sinHi;
    cosine = (cosineSmall - t.sinHi * x.r) + t.cosHi;
}

// sin u alone, for u in [0, pi]: the same value as SineCosineOf's, without the cosine's terms.
[[gnu::always_inline]] inline long double SineOf(long double u) {
    const sine_cosine_detail::TReducedAngle x = sine_cosine_detail::Reduce(u);
    const sine_cosine_detail::TSplitSineCosine& t = *x.step;
    const double sineSmall = (t.sinLo + t.cosLo * x.rest) + (t.cosHi * x.s + t.sinHi * x.c);
    return (t.cosHi * x.r + sineSmall) + t.sinHi;
}
