#include "picture_mapping.h"

#include <algorithm>
#include <cmath>

namespace {

// Misses culls only what lies this much (in cosines) beyond the limits, so that rounding never
// culls a visible arc.
constexpr long double kCullMargin = 0x1p-40L;
constexpr long double kPi = 3.14159265358979323846264338327950288L;

// The largest and least cosine of the angle between the view (the frame's z axis) and the
// directions on the shorter arc from a to b; false when the arc is not defined (a or b zero, or
// the two opposite).
bool CosineRange(const TVector& a, const TVector& b, long double& most, long double& least) {
    const long double na = Length(a), nb = Length(b);
    if (na == 0 || nb == 0)
        return false;
    const long double ca = a.z / na, cb = b.z / nb;
    most = std::max(ca, cb);
    least = std::min(ca, cb);
    const TVector normal = Cross(a, b);
    const long double n2 = Dot(normal, normal);
    const long double tiny = 0x1p-60L * na * nb;
    if (n2 <= tiny * tiny)
        return Dot(a, b) > 0;
    // The directions nearest the view and straight behind on the whole great circle: each lies
    // on the arc when it is on b's side of a and on a's side of b.
    const long double sideA = a.y * normal.x - a.x * normal.y; // (a x z) . normal
    const long double sideB = b.x * normal.y - b.y * normal.x; // (z x b) . normal
    const long double extreme = sqrtl(std::max(0.0L, 1 - normal.z * normal.z / n2));
    if (sideA >= 0 && sideB >= 0)
        most = std::max(most, extreme);
    if (sideA <= 0 && sideB <= 0)
        least = std::min(least, -extreme);
    return true;
}

// The cosine of the angle theta at which R g(theta) = ratio R, for the projections other than the
// orthographic; -2 when the image never reaches that far.
long double CosineAtRatio(TProjection projection, long double ratio) {
    switch (projection) {
    case TProjection::Equisolid: {
        const long double s = ratio / 2;
        return s >= 1 ? -2 : 1 - 2 * s * s;
    }
    case TProjection::Equidistant:
        return ratio >= kPi ? -2 : cosl(ratio);
    case TProjection::Stereographic: {
        const long double t = ratio / 2;
        return (1 - t * t) / (1 + t * t);
    }
    case TProjection::Rectilinear:
        return 1 / sqrtl(1 + ratio * ratio);
    case TProjection::Orthographic:
        break;
    }
    return -2;
}

} // namespace

void TPictureMapping::Set(TProjection projection, const TPoint3D& eye, const TPoint2D& axisX,
                          const TPoint2D& axisY, const TPoint2D& axisZ, double scaleX,
                          double scaleY, double shiftX, double shiftY) {
    projection_ = projection;
    // Each axis holds a unit vector's components on the picture's right and up directions.
    right_ = {axisX.x, axisY.x, axisZ.x};
    up_ = {axisX.y, axisY.y, axisZ.y};
    const TVector toEye = ToVector(eye);
    const long double distance = Length(toEye);
    radius_ = distance - 1;
    // Right, up and the direction towards the eye form a right-handed frame; with the eye on the
    // origin the view looks the way it would from any positive distance.
    forward_ = distance > 0 ? (-1 / distance) * toEye : Cross(up_, right_);
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    shiftX_ = shiftX;
    shiftY_ = shiftY;
    // g(theta) is at most 1, 2 or pi where the projection bounds it; 4 leaves room for rounding.
    const long double most = projection == TProjection::Orthographic  ? 1
                             : projection == TProjection::Equisolid   ? 2
                             : projection == TProjection::Equidistant ? 4
                                                                      : 0;
    reach_ = most > 0 ? most * (radius_ < 0 ? -radius_ : radius_) *
                                std::max(std::fabs(scaleX), std::fabs(scaleY)) +
                            std::max(std::fabs(shiftX), std::fabs(shiftY))
                      : HUGE_VALL;
    culls_ = false;
}

void TPictureMapping::SetShownBox(long double left, long double top, long double right,
                                  long double bottom) {
    culls_ = false;
    if (scaleX_ == 0 || scaleY_ == 0 || radius_ == 0)
        return;
    // The box in world units, and the least and greatest distance of its points from the centre.
    long double x1 = (left - shiftX_) / scaleX_, x2 = (right - shiftX_) / scaleX_;
    long double y1 = (shiftY_ - top) / scaleY_, y2 = (shiftY_ - bottom) / scaleY_;
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    const long double nearX = std::max({0.0L, x1, -x2}), nearY = std::max({0.0L, y1, -y2});
    const long double farX = std::max(-x1, x2), farY = std::max(-y1, y2);
    const long double scale = radius_ < 0 ? -radius_ : radius_;
    const long double inner = sqrtl(nearX * nearX + nearY * nearY) / scale;
    const long double outer = sqrtl(farX * farX + farY * farY) / scale;
    if (projection_ == TProjection::Orthographic) {
        // Distance R sin theta: the box's ring is where |cos theta| lies between these.
        const long double sOuter = std::min(1.0L, outer), sInner = std::min(1.0L, inner);
        cosOuter_ = sqrtl(1 - sOuter * sOuter);
        cosInner_ = sqrtl(1 - sInner * sInner);
    } else {
        cosOuter_ = CosineAtRatio(projection_, outer);
        cosInner_ = inner == 0 ? 2 : CosineAtRatio(projection_, inner);
    }
    // Seen from a centre outside it, the box fills a sector of less than half a turn, bounded
    // by the two corners that have all the others on one side.
    sectorCulls_ = inner > 0;
    const long double corners[4][2] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
    for (const auto& c : corners) {
        bool first = true, last = true;
        for (const auto& other : corners) {
            first = first && c[0] * other[1] - c[1] * other[0] >= 0;
            last = last && other[0] * c[1] - other[1] * c[0] >= 0;
        }
        if (first) {
            sectorFromX_ = c[0];
            sectorFromY_ = c[1];
        }
        if (last) {
            sectorToX_ = c[0];
            sectorToY_ = c[1];
        }
    }
    culls_ = true;
}

bool TPictureMapping::Misses(const TVector& a, const TVector& b) const {
    if (!culls_)
        return false;
    long double most, least;
    if (!CosineRange(a, b, most, least))
        return false;
    if (projection_ != TProjection::Orthographic) {
        if (most < cosOuter_ - kCullMargin || least > cosInner_ + kCullMargin)
            return true;
    } else {
        // The range of |cos theta| on the arc.
        const long double absMost = std::max(most, -least);
        long double absLeast = 0;
        if (least > 0)
            absLeast = least;
        else if (most < 0)
            absLeast = -most;
        if (absMost < cosOuter_ - kCullMargin || absLeast > cosInner_ + kCullMargin)
            return true;
    }
    if (!sectorCulls_)
        return false;
    // Every projection keeps a direction's azimuth around the view (turned by half a turn when
    // the radius is negative), and an arc of less than half a turn sweeps the azimuths between
    // its ends the short way round.
    const long double sign = radius_ < 0 ? -1 : 1;
    const long double ax = sign * a.x, ay = sign * a.y;
    const long double bx = sign * b.x, by = sign * b.y;
    if ((ax == 0 && ay == 0) || (bx == 0 && by == 0))
        return false;
    const long double turn = ax * by - ay * bx;
    if (turn == 0 && ax * bx + ay * by < 0)
        return false;
    const long double fromX = turn >= 0 ? ax : bx, fromY = turn >= 0 ? ay : by;
    const long double toX = turn >= 0 ? bx : ax, toY = turn >= 0 ? by : ay;
    // Two such sectors meet when either one's first ray lies in the other.
    const auto within = [](long double px, long double py, long double ux, long double uy,
                           long double vx, long double vy) {
        return ux * py - uy * px >= 0 && px * vy - py * vx >= 0;
    };
    return !within(fromX, fromY, sectorFromX_, sectorFromY_, sectorToX_, sectorToY_) &&
           !within(sectorFromX_, sectorFromY_, fromX, fromY, toX, toY);
}
