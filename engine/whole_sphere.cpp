#include "whole_sphere.h"

#include <cmath>

namespace {

constexpr long double kPi = 3.14159265358979323846264338327950288L;

// Half the image's width and height in units of R; a height of 0 where it has no bound.
struct HalfExtent {
    long double across, up;
};

std::optional<HalfExtent> HalfExtentOf(TProjection projection, long double k) {
    using P = TProjection;
    switch (projection) {
    case P::Lens: {
        if (!(k > -1))
            k = -1;
        const long double m = k < 0 ? -k : k;
        long double most = kPi;
        if (k >= 1)
            break;
        if (k >= 0.5L)
            most = tanl(k * kPi / 2) / k;
        else if (k > 0)
            most = tanl(k * kPi) / k;
        else if (k < 0)
            most = m > 0.5L ? 1 / m : sinl(m * kPi) / m;
        return HalfExtent{most, most};
    }
    case P::Orthographic:
        return HalfExtent{1, 1};
    case P::Equisolid:
    case P::Stereographic:
        return HalfExtent{2, 2};
    case P::Equidistant:
        return HalfExtent{kPi, kPi};
    case P::Equirectangular:
        return HalfExtent{kPi, kPi / 2};
    case P::Cylindrical:
    case P::Mercator:
        return HalfExtent{kPi, 0};
    case P::Rectilinear:
    case P::Panini:
        break;
    }
    return std::nullopt;
}

} // namespace

std::optional<TWorldWindow> WholeSphereWindow(TProjection projection, double radius, int width,
                                              int height, double lensK) {
    const std::optional<HalfExtent> extent =
        HalfExtentOf(projection, std::isnan(lensK) ? 0.0L : static_cast<long double>(lensK));
    // Tested before any comparison, which a NaN would flag as invalid.
    if (!extent || std::isnan(radius) || std::isinf(radius) || radius == 0 || width <= 0 ||
        height <= 0)
        return std::nullopt;
    const long double r = fabsl(static_cast<long double>(radius));
    const long double aspect = static_cast<long double>(height) / width;
    // The image's whole width, unless its height then runs past the picture's top.
    long double halfX = extent->across * r;
    long double halfY = halfX * aspect;
    if (extent->up > 0 && halfY < extent->up * r) {
        halfY = extent->up * r;
        halfX = halfY / aspect;
    }
    // A window beyond the range of double has no edges to write.
    if (halfX > 0x1p1023L || halfY > 0x1p1023L)
        return std::nullopt;
    const auto half = [](long double value) { return static_cast<double>(value); };
    return TWorldWindow{-half(halfX), half(halfX), -half(halfY), half(halfY)};
}

bool HasWholeSphereWindow(TProjection projection) {
    return HalfExtentOf(projection, 0).has_value();
}
