#include "angle_of_view.h"

#include <cmath>

namespace {

constexpr long double kPi = 3.14159265358979323846264338327950288L;
constexpr long double kDegreesPerRadian = 180 / kPi;

// The angle, in radians, from the viewing direction to the direction on the level whose image
// lies h R from the centre; `whole` when no direction's image lies that far.
long double HalfAngle(TProjection projection, long double h, long double paniniD, long double k) {
    using P = TProjection;
    switch (projection) {
    case P::Lens: {
        long double theta = h;
        if (k > 0) {
            theta = std::isinf(h) ? kPi / (2 * k) : atanl(k * h) / k;
        } else if (k < 0) {
            const long double m = -k;
            theta = m * h >= 1 ? kPi / (2 * m) : asinl(m * h) / m;
        }
        return theta >= kPi ? kPi : theta;
    }
    case P::Orthographic: // sin theta = h
        return h >= 1 ? kPi / 2 : asinl(h);
    case P::Equisolid: // 2 sin(theta / 2) = h
        return h >= 2 ? kPi : 2 * asinl(h / 2);
    case P::Equidistant:
        return h >= kPi ? kPi : h;
    case P::Stereographic: // 2 tan(theta / 2) = h
        return 2 * atanl(h / 2);
    case P::Rectilinear:
        return atanl(h);
    case P::Cylindrical:
    case P::Equirectangular:
    case P::Mercator:
        return h >= kPi ? kPi : h;
    case P::Panini: {
        // (d + 1) sin lambda / (d + cos lambda) = h, that is sin lambda - u cos lambda = u d
        // with u = h / (d + 1): lambda = atan u + asin(u d / sqrt(1 + u^2)). Past d = 1 the
        // level's image turns back towards the centre after cos lambda = -1 / d, where the sine
        // reaches 1, and a wider picture holds the whole level.
        const long double u = h / (paniniD + 1);
        if (std::isinf(u))
            return paniniD >= 1 ? kPi : kPi / 2 + asinl(paniniD);
        const long double s = u * paniniD / sqrtl(1 + u * u);
        return s >= 1 ? kPi : atanl(u) + asinl(s);
    }
    }
    return 0;
}

} // namespace

double HorizontalAngleOfView(TProjection projection, double radius, double x1, double x2,
                             double paniniD, double lensK) {
    // Tested before any comparison, which a NaN would flag as invalid.
    if (std::isnan(x1) || std::isnan(x2) || std::isnan(radius) || (std::isinf(x1) && x1 == x2))
        return NAN;
    // In extended precision neither the difference nor the quotient can overflow.
    const long double halfWidth = fabsl(static_cast<long double>(x2) - x1) / 2;
    const long double r = fabsl(static_cast<long double>(radius));
    long double h = 0;
    if (std::isinf(halfWidth) || r == 0)
        h = halfWidth == 0 ? 0 : INFINITY; // every direction lands at the centre when R is 0
    else
        h = halfWidth / r;
    long double d = !std::isnan(paniniD) && paniniD > 0 ? paniniD : 0;
    if (d > 0x1p60L)
        d = 0x1p60L;
    const long double k = std::isnan(lensK) ? 0 : std::fmax(-1.0, std::fmin(lensK, 1.0));
    return static_cast<double>(2 * HalfAngle(projection, h, d, k) * kDegreesPerRadian);
}
