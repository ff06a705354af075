#pragma once
// Where a direction seen from the eye lands on the picture in each projection, and which arcs of
// directions cannot land in a given part of the picture. Directions are given in the view's
// frame: x along the picture's right, y along its up, z along the view, from the eye towards the
// origin; a curve is turned into that frame once, and each of its samples costs no turning.
// Everything in extended precision, and nothing here can raise a floating-point fault for finite
// input.

#include "arc_tangent.h"
#include "extended_vector.h"
#include "geometry_types.h"
#include "hyperbolic_arc_tangent.h"
#include "log_one_plus.h"
#include "projection.h"
#include "sine_cosine.h"

class TPictureMapping {
public:
    // Takes the projection, the eye, the picture axes and the pixel mapping as the view window
    // holds them, Panini's compression d (used by that projection alone; a negative or
    // undefined d counts as 0, and a d beyond 2^60 as 2^60) and the lens dial's k (used by the
    // lens alone; clamped to [-1, 1], undefined counts as 0).
    void Set(TProjection projection, const TPoint3D& eye, const TPoint2D& axisX,
             const TPoint2D& axisY, const TPoint2D& axisZ, double scaleX, double scaleY,
             double shiftX, double shiftY, double paniniD = 1, double lensK = 0);

    TProjection Projection() const { return projection_; }
    long double PaniniD() const { return paniniD_; }
    long double LensK() const { return lensK_; }
    // In the lens with k > 1/2, the cosine -c of the angle from the view beyond which
    // directions have no image (their image has run off to infinity); with k < -1/2 the cosine
    // at which the image folds back towards the centre. 0 at k = +-1 (the eye's plane), and
    // -1 elsewhere (nothing of either).
    long double LensLimitCosine() const { return lensLimitCosine_; }
    // R = |Eye| - 1, signed.
    long double Radius() const { return radius_; }
    // The largest size a pixel column or row of any direction can reach (with room for
    // rounding), or infinity where the projection leaves the picture unbounded.
    long double PixelReach() const { return reach_; }
    // The picture's right direction in space, and the viewing direction, from the eye towards
    // the origin.
    const TVector& Right() const { return right_; }
    const TVector& Forward() const { return forward_; }

    // The vector v of space in the view's frame.
    TVector ToFrame(const TVector& v) const {
        return {Dot(v, right_), Dot(v, up_), Dot(v, forward_)};
    }
    // Picture-plane point, in world units, of the direction v (in the view's frame) from the
    // eye; false when v has no image (v is zero or not finite, lies straight behind the eye where
    // that has no image, or, in linear perspective, does not point in front of the eye).
    bool World(const TVector& v, long double& x, long double& y) const;
    // World for the projection given, which must be the mapping's (see WithProjection).
    template <TProjection kProjection>
    [[gnu::always_inline]] bool WorldAs(const TVector& v, long double& x, long double& y) const;
    // Pixel column and row, before rounding, of the direction v (in the view's frame); false when
    // it has no image.
    bool Pixel(const TVector& v, long double& column, long double& row) const;
    template <TProjection kProjection>
    [[gnu::always_inline]] bool PixelAs(const TVector& v, long double& column,
                                        long double& row) const {
        long double x, y;
        if (!WorldAs<kProjection>(v, x, y))
            return false;
        ToPixel(x, y, column, row);
        return true;
    }
    // Pixel column and row, before rounding, of a picture-plane point in world units.
    void ToPixel(long double x, long double y, long double& column, long double& row) const {
        column = scaleX_ * x + shiftX_;
        row = shiftY_ - scaleY_ * y;
    }

    // Prepares Misses for the pixel box [left, right] x [top, bottom].
    void SetShownBox(long double left, long double top, long double right, long double bottom);
    // True when no direction on the arc from a to b (in the view's frame; the shorter arc, less
    // than half a turn) has its image in the shown box: the image of the arc lies wholly outside
    // the ring of distances from the centre that the box spans, or outside the sector of
    // azimuths it spans; in the cylindrical projections, outside the band of latitudes or the
    // sector of longitudes the box spans.
    bool Misses(const TVector& a, const TVector& b) const;

private:
    // World for the cylindrical projections.
    template <TProjection kProjection>
    [[gnu::always_inline]] bool CylindricalWorld(const TVector& v, long double& x,
                                                 long double& y) const;
    // SetShownBox and Misses for the cylindrical projections, the box given in world units.
    void SetCylindricalBox(long double x1, long double y1, long double x2, long double y2);
    bool MissesCylindrical(const TVector& a, const TVector& b) const;
    void SetPaniniBox(long double x1, long double y1, long double x2, long double y2);
    // asinh(tan phi) for sin phi = s / n >= 3/4, rho^2 = n^2 - s^2 > 0. Out of line: inlined, it
    // would crowd the x87 code of the usual path.
    [[gnu::noinline]] static long double PolarMercatorLatitude(long double s, long double n,
                                                               long double rho2);
    // World for the lens; its part for the eye, the view's axis and the directions within
    // rounding of straight behind; and its part for every other direction, (x, y, z) with
    // rho^2 = x^2 + y^2 and n^2 = rho^2 + z^2.
    [[gnu::always_inline]] bool LensWorld(const TVector& v, long double& x, long double& y) const;
    [[gnu::noinline]] bool LensWorldNearTheAxis(const TVector& v, long double& x,
                                                long double& y) const;
    [[gnu::always_inline]] bool LensWorldOffTheAxis(long double px, long double py, long double pz,
                                                    long double rho2, long double n2,
                                                    long double& x, long double& y) const;

    TProjection projection_ = TProjection::Orthographic;
    TVector right_, up_, forward_;
    long double radius_ = 0;
    double scaleX_ = 0, scaleY_ = 0, shiftX_ = 0, shiftY_ = 0; // as the view window holds them
    long double reach_ = 0;
    // Misses culls nothing unless set up for a box.
    bool culls_ = false;
    // The cosines of the angles from the viewing direction at which the image reaches the box's
    // farthest and nearest distance from the centre; in the orthographic projection, which folds
    // the back onto the front, the absolute cosines instead.
    long double cosOuter_ = -2, cosInner_ = 2;
    // The sector of azimuths the box spans, from its first to its last ray counterclockwise, when
    // the centre lies outside the box.
    bool sectorCulls_ = false;
    long double sectorFromX_ = 0, sectorFromY_ = 0, sectorToX_ = 0, sectorToY_ = 0;
    // Panini's compression, and R (d + 1).
    long double paniniD_ = 1, paniniScale_ = 0;
    // The lens dial's k, and LensLimitCosine.
    long double lensK_ = 0, lensLimitCosine_ = -1;
    // For LensWorld, as doubles, which load several times faster than extended values: k
    // itself, exact; |k|, never below 2^-100, exact; and the least k theta beyond which no
    // direction has an image (the double just above pi / 2 for k > 0, where the cosine's sign
    // decides the last roundings, beyond every angle otherwise).
    double lensDial_ = 0, lensSize_ = 0x1p-100, lensReach_ = 4;
    // In the cylindrical projections, the sines of the least and greatest latitude the box spans;
    // and a sector of longitudes as directions (cos, sin), from the first counterclockwise to the
    // last: the box's when it spans less than half a turn, the rest of the turn when that does.
    void SetLongitudes(long double lambda1, long double lambda2);
    long double sinLowest_ = -2, sinHighest_ = 2;
    enum { kLongitudesAll, kLongitudesWithin, kLongitudesBeyond } longitudes_ = kLongitudesAll;
    long double longitudeFromC_ = 0, longitudeFromS_ = 0, longitudeToC_ = 0, longitudeToS_ = 0;
    // In Panini's, the box's values of w = Y / (R (d + 1)), and the least and greatest factor
    // 1 / (d + cos lambda) over its longitudes (-1: unbounded).
    long double paniniW1_ = 0, paniniW2_ = 0, sigmaLeast_ = 0, sigmaMost_ = -1;
};

// Half a turn, as the extended value nearest to pi.
inline constexpr long double kHalfTurn = 3.14159265358979323846264338327950288L;

// A direction closer than this (as a fraction of its length) to straight behind the eye has no
// image where that point has none: its side of the ray is decided by rounding alone.
inline constexpr long double kStraightBehind = 0x1p-50L;

// Inline, by force: it runs for every sample, and in the sample loop its arithmetic overlaps with
// the neighbouring samples'; left to itself, g++ calls it once the loop grows.
template <TProjection kProjection>
inline bool TPictureMapping::WorldAs(const TVector& v, long double& x, long double& y) const {
    const long double px = v.x, py = v.y, pz = v.z;
    // h = g(theta) / rho, from sin theta = rho / n and cos theta = z / n without trigonometry
    // where it can be avoided; n + z is formed without cancellation on either side of the eye's
    // plane.
    long double h = 0;
    if constexpr (IsCylindrical(kProjection)) {
        return CylindricalWorld<kProjection>(v, x, y);
    } else if constexpr (kProjection == TProjection::Lens) {
        return LensWorld(v, x, y);
    } else if constexpr (kProjection == TProjection::Rectilinear) {
        if (!(pz > 0)) // behind the eye's plane, or the eye itself
            return false;
        h = 1 / pz;
    } else if constexpr (kProjection == TProjection::Equidistant) {
        // Without the square of the whole length, which only the rare directions on the axis or
        // near the ray straight behind need.
        const long double rho2 = px * px + py * py;
        if (rho2 == 0) [[unlikely]] {
            if (!(pz > 0 && pz * pz > 0)) // the eye, or straight behind it
                return false;
            h = 0; // straight ahead: the centre
        } else {
            if (pz < 0 && rho2 <= kStraightBehind * kStraightBehind * (rho2 + pz * pz))
                return false;
            h = AngleOverHeight(sqrtl(rho2), pz);
        }
    } else {
        const long double rho2 = px * px + py * py;
        const long double n2 = rho2 + pz * pz;
        if (n2 == 0)
            return false;
        if constexpr (kProjection == TProjection::Orthographic) {
            h = 1 / sqrtl(n2);
        } else {
            if (pz < 0 && rho2 <= kStraightBehind * kStraightBehind * n2)
                return false;
            const long double n = sqrtl(n2);
            const long double w = pz >= 0 ? n + pz : rho2 / (n - pz); // n (1 + cos theta)
            if constexpr (kProjection == TProjection::Stereographic)
                h = 2 / w;
            else
                h = sqrtl(2 / (n * w));
        }
    }
    const long double k = radius_ * h;
    x = k * px;
    y = k * py;
    return true;
}

// Longitude lambda = atan2(x, z) and latitude phi = atan2(y, rho), rho = sqrt(x^2 + z^2), each
// through AngleOfDirection with the sign put back; Panini needs neither angle, only
// rho (d + cos lambda) = d rho + z.
template <TProjection kProjection>
inline bool TPictureMapping::CylindricalWorld(const TVector& v, long double& x,
                                              long double& y) const {
    const long double px = v.x, py = v.y, pz = v.z;
    // rho^2 = 0 is the eye, or straight up or down, where every longitude meets: no image. Outside
    // Panini's it is tested only where it could fault, after the longitude and on the rare path
    // near the poles: a test ahead of the angles costs g++'s x87 code for the sample loop about a
    // tenth of its time.
    const long double rho2 = px * px + pz * pz;
    if constexpr (kProjection == TProjection::Panini) {
        if (rho2 == 0)
            return false;
        const long double w = paniniD_ * sqrtl(rho2) + pz;
        if (!(w > 0)) // where cos lambda <= -d the image has run off to infinity
            return false;
        const long double k = paniniScale_ / w;
        x = k * px;
        y = k * py;
        return true;
    } else {
        // On the seam, straight behind, the longitude is half a turn: the right-hand side.
        long double lambda = kHalfTurn;
        if (px != 0) {
            const long double angle = AngleOfDirection(fabsl(px), pz);
            lambda = px < 0 ? -angle : angle;
        } else if (pz > 0) {
            lambda = 0;
        }
        x = radius_ * lambda;
        if constexpr (kProjection == TProjection::Cylindrical) {
            if (rho2 == 0)
                return false;
            y = radius_ * (py / sqrtl(rho2));
        } else if constexpr (kProjection == TProjection::Equirectangular) {
            // Straight up or down the angle is a quarter turn, without a fault; at the eye, whose
            // angle is not used, any width but 0 keeps 0 / 0 out.
            const long double width = rho2 != 0 ? sqrtl(rho2) : 1.0L;
            const long double phi = AngleOfDirection(fabsl(py), width);
            y = radius_ * (py < 0 ? -phi : phi);
            return rho2 != 0;
        } else {
            // asinh(tan phi) = atanh(sin phi), sin phi = s / n with s = |y|; from the table of
            // HyperbolicArcTangent below sin phi = 3/4, and beyond, nearer the poles, apart. With
            // rho^2 = 0, s = n: the poles and the eye take the path beyond.
            const long double s = fabsl(py);
            const long double n = sqrtl(rho2 + py * py);
            long double m;
            if (s < kHyperbolicArcTangentMost * n) [[likely]] {
                m = HyperbolicArcTangent(s, n);
            } else {
                if (rho2 == 0)
                    return false;
                m = PolarMercatorLatitude(s, n, rho2);
            }
            y = radius_ * (py < 0 ? -m : m);
        }
        return true;
    }
}

inline bool TPictureMapping::LensWorld(const TVector& v, long double& x, long double& y) const {
    const long double px = v.x, py = v.y, pz = v.z;
    const long double rho2 = px * px + py * py;
    const long double n2 = rho2 + pz * pz;
    // The eye, the view's axis and the directions within rounding of straight behind take a path
    // of their own, out of line: their tests, one after the other ahead of the angle, cost g++'s
    // x87 code for the sample loop about a fifth of its time.
    if (!(rho2 > 0 && (pz > 0 || rho2 > kStraightBehind * kStraightBehind * n2))) [[unlikely]]
        return LensWorldNearTheAxis(v, x, y);
    return LensWorldOffTheAxis(px, py, pz, rho2, n2, x, y);
}

// g(theta) / rho = sin(|k| theta) / (|k| rho), or tan(k theta) / (k rho) as the sine over the
// cosine, with one division. At k = 0 the sine's form with a k far below any rounding of g
// gives theta / rho itself, so that the loop has no branch on k's sign to keep in step.
inline bool TPictureMapping::LensWorldOffTheAxis(long double px, long double py, long double pz,
                                                 long double rho2, long double n2, long double& x,
                                                 long double& y) const {
    const double k = lensDial_;
    const long double rho = sqrtl(rho2);
    const long double theta = AngleOfDirection(rho, pz);
    const long double u = lensSize_ * theta;
    // For k > 0, from k theta = pi / 2 on, the image has run off to infinity.
    if (!(u < lensReach_))
        return false;
    // Beyond k = 1/2 the cone's own test decides where theta's rounding could put a direction on
    // either side of it (at k = 1, the eye's plane, exactly as linear perspective); in front of
    // the eye's plane every direction passes it, without a root.
    if (k > 0.5 && !(pz > 0) && !(lensLimitCosine_ != 0 && pz > lensLimitCosine_ * sqrtl(n2)))
        return false;
    long double h;
    if (k > 0) {
        long double sine, cosine;
        SineCosineOf(u, sine, cosine);
        if (!(cosine > 0)) // at pi / 2 or beyond
            return false;
        h = sine / (cosine * (lensSize_ * rho));
    } else if (k < 0) {
        h = SineOf(u) / (lensSize_ * rho);
    } else {
        // sin(|k| theta) / (|k| rho) with |k| = 2^-100 rounds to theta / rho, to the last bit:
        // the sine's terms beyond u vanish below its rounding, and |k| scales exactly.
        h = theta / rho;
    }
    const long double scale = radius_ * h;
    x = scale * px;
    y = scale * py;
    return true;
}

inline bool TPictureMapping::World(const TVector& v, long double& x, long double& y) const {
    // The sample loops never pass an infinity, but a vertex's mark or name may ask for one.
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
        return false;
    return WithProjection(projection_, [&](auto projection) {
        return WorldAs<decltype(projection)::value>(v, x, y);
    });
}

inline bool TPictureMapping::Pixel(const TVector& v, long double& column, long double& row) const {
    long double x, y;
    if (!World(v, x, y))
        return false;
    ToPixel(x, y, column, row);
    return true;
}
