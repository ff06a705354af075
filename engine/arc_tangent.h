#pragma once
// The angle of a direction in the plane, in extended precision, without the x87's fpatan: a
// table and a short series, whose plain arithmetic overlaps from one sample to the next where
// the microcoded instruction makes each wait for the one before. Inline, for the sample loops
// that use it.

#include "float_fault.h"

namespace arc_tangent_detail {

inline constexpr long double kPi = 3.14159265358979323846264338327950288L;
// The series' coefficients, written out: with the rounding mode a run-time setting, the
// compiler does not fold 1 / 3.0L and its kind.
inline constexpr long double kThird = 0.333333333333333333333333L;
inline constexpr long double kFifth = 0.2L;
inline constexpr long double kSeventh = 0.142857142857142857142857L;
inline constexpr long double kNinth = 0.111111111111111111111111L;
// atan(k / 32) for k = 0 to 32.
inline constexpr long double kTable[33] = {
    0.000000000000000000000000L, 0.031239833430268276253712L, 0.062418809995957348473979L,
    0.093476781158589463504527L, 0.124354994546761435031355L, 0.154996741923940982303714L,
    0.185347949995694764886026L, 0.215357699697738048024460L, 0.244978663126864154172082L,
    0.274167451119658797599372L, 0.302884868374971405560556L, 0.331096076704132094944339L,
    0.358770670270572220395920L, 0.385882669398073775897695L, 0.412410441597387306899791L,
    0.438336559857957805445616L, 0.463647609000806116214256L, 0.488333951056405523867165L,
    0.512389460310737706666601L, 0.535811237960463700269085L, 0.558599315343562435971508L,
    0.580756353567670399203274L, 0.602287346134964181682123L, 0.623199329934065930992475L,
    0.643501108793284386802809L, 0.663202992706093255363254L, 0.682316554874748078256430L,
    0.700854407884450172457951L, 0.718829999621624505417014L, 0.736257428981428131742835L,
    0.753151280962194389524739L, 0.769526480405658260406820L, 0.785398163397448309615661L,
};

} // namespace arc_tangent_detail

// atan2(y, x) / y for y > 0 and operands of the size of doubles: the angle of the direction
// (x, y) from the x axis, in [0, pi], per unit of its height.
inline long double AngleOverHeight(long double y, long double x) {
    using namespace arc_tangent_detail;
    // Reduced to atan(q) with q = low / high in [0, 1], then to the nearest table entry c:
    // atan(q) = atan(c) + atan(r) with r = (q - c) / (1 + q c), |r| <= 1/64, where the series
    // up to r^9 leaves an error below 2^-69. The divisions by high + c low and by y are one
    // division by their product, which the extended range holds; the result is off by a few
    // units in the last place.
    const long double ax = x < 0 ? -x : x;
    const bool steep = y > ax;
    const long double low = steep ? ax : y, high = steep ? y : ax;
    const int k = platform::RoundToInt32(low / high * 32);
    const long double c = k * 0.03125L;
    const long double across = high + c * low;
    const long double inverse = 1 / (across * y);
    const long double r = (low - c * high) * y * inverse;
    // In Estrin's order, so that the products run side by side.
    const long double u = r * r, u2 = u * u;
    const long double series =
        r * ((1 - u * kThird) + u2 * ((kFifth - u * kSeventh) + u2 * kNinth));
    long double angle = kTable[k] + series;
    if (steep)
        angle = kPi / 2 - angle;
    if (x < 0)
        angle = kPi - angle;
    return angle * (across * inverse);
}
