#include "picture_mapping.h"

#include <algorithm>
#include <cmath>

namespace {

// Misses culls only what lies this much (in cosines) beyond the limits, so that rounding never
// culls a visible arc.
constexpr long double kCullMargin = 0x1p-40L;
constexpr long double kPi = 3.14159265358979323846264338327950288L;

// cos and sin of an angle in [-pi, pi], through the table of SineCosineOf: cosl and sinl would
// cost a Start of the cylindrical projections more than a tenth of its samples.
void CosineSine(long double angle, long double& cosine, long double& sine) {
    SineCosineOf(angle < 0 ? -angle : angle, sine, cosine);
    if (angle < 0)
        sine = -sine;
}
// The cosine of an angle in [-pi, pi].
long double Cosine(long double angle) {
    long double cosine, sine;
    CosineSine(angle, cosine, sine);
    return cosine;
}
// The sine of an angle in [-pi, pi].
long double Sine(long double angle) {
    long double cosine, sine;
    CosineSine(angle, cosine, sine);
    return sine;
}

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
    // Their cosine, taken only for an arc that reaches one: most arcs a curve is refined into
    // are too short to.
    const bool nearest = sideA >= 0 && sideB >= 0, behind = sideA <= 0 && sideB <= 0;
    if (!nearest && !behind)
        return true;
    const long double extreme = sqrtl(std::max(0.0L, 1 - normal.z * normal.z / n2));
    if (nearest)
        most = std::max(most, extreme);
    if (behind)
        least = std::min(least, -extreme);
    return true;
}

// The cosine of the angle theta at which R g(theta) = ratio R, for the projections other than the
// orthographic and a lens that folds (k < -1/2), with the lens dial's k; -2 when the image never
// reaches that far.
long double CosineAtRatio(TProjection projection, long double ratio, long double k) {
    switch (projection) {
    case TProjection::Lens: {
        // atan and asin through the table of AngleOfDirection, as the angles of (1, k ratio)
        // and of (sqrt(1 - s^2), s).
        long double theta = ratio;
        if (k > 0 && ratio > 0)
            theta = AngleOfDirection(k * ratio, 1) / k;
        else if (k < 0 && ratio > 0) {
            const long double s = -k * ratio;
            if (s >= 1)
                return -2;
            theta = AngleOfDirection(s, sqrtl((1 - s) * (1 + s))) / -k;
        }
        return theta >= kPi ? -2 : Cosine(theta);
    }
    case TProjection::Equisolid: {
        const long double s = ratio / 2;
        return s >= 1 ? -2 : 1 - 2 * s * s;
    }
    case TProjection::Equidistant:
        return ratio >= kPi ? -2 : Cosine(ratio);
    case TProjection::Stereographic: {
        const long double t = ratio / 2;
        return (1 - t * t) / (1 + t * t);
    }
    case TProjection::Rectilinear:
        return 1 / sqrtl(1 + ratio * ratio);
    case TProjection::Orthographic:
    case TProjection::Cylindrical:
    case TProjection::Equirectangular:
    case TProjection::Mercator:
    case TProjection::Panini:
        break;
    }
    return -2;
}

// sin phi at the latitude phi where f(phi) = Y / R takes the value f: tan phi, phi and
// asinh(tan phi) in the cylindrical, equirectangular and Mercator projections.
long double SineOfLatitude(TProjection projection, long double f) {
    // Beyond 2^40 the sine is 1 to the last bit in every one of them.
    f = std::clamp(f, -0x1p40L, 0x1p40L);
    switch (projection) {
    case TProjection::Equirectangular:
        return Sine(std::clamp(f, -kPi / 2, kPi / 2));
    case TProjection::Mercator:
        return tanhl(f);
    default:
        return f / sqrtl(1 + f * f);
    }
}

// Whether the direction (px, py), not zero, lies strictly inside the sector from (fromX, fromY)
// counterclockwise to (toX, toY), which spans less than half a turn.
bool InSector(long double px, long double py, long double fromX, long double fromY, long double toX,
              long double toY) {
    return fromX * py - fromY * px > 0 && px * toY - py * toX > 0;
}

// Whether the sector swept the short way round from the direction (ax, ay) to (bx, by) meets the
// sector from (fromX, fromY) counterclockwise to (toX, toY), which spans less than half a turn;
// true when the first sweep is not defined (an end zero, or the two opposite).
bool SectorsMeet(long double ax, long double ay, long double bx, long double by, long double fromX,
                 long double fromY, long double toX, long double toY) {
    if ((ax == 0 && ay == 0) || (bx == 0 && by == 0))
        return true;
    const long double turn = ax * by - ay * bx;
    if (turn == 0 && ax * bx + ay * by < 0)
        return true;
    const long double firstX = turn >= 0 ? ax : bx, firstY = turn >= 0 ? ay : by;
    const long double lastX = turn >= 0 ? bx : ax, lastY = turn >= 0 ? by : ay;
    // Two such sectors meet when either one's first ray lies in the other.
    const auto within = [](long double px, long double py, long double ux, long double uy,
                           long double vx, long double vy) {
        return ux * py - uy * px >= 0 && px * vy - py * vx >= 0;
    };
    return within(firstX, firstY, fromX, fromY, toX, toY) ||
           within(fromX, fromY, firstX, firstY, lastX, lastY);
}

} // namespace

void TPictureMapping::Set(TProjection projection, const TPoint3D& eye, const TPoint2D& axisX,
                          const TPoint2D& axisY, const TPoint2D& axisZ, double scaleX,
                          double scaleY, double shiftX, double shiftY, double paniniD,
                          double lensK) {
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
    paniniD_ = paniniD >= 0 ? std::min<long double>(paniniD, 0x1p60L) : 0;
    paniniScale_ = radius_ * (paniniD_ + 1);
    lensK_ = lensK == lensK ? std::clamp<long double>(lensK, -1, 1) : 0;
    const long double m = lensK_ < 0 ? -lensK_ : lensK_;
    // The limit lies at the angle pi / (2 |k|), within half a turn for |k| > 1/2.
    lensLimitCosine_ = m > 0.5L ? (m == 1 ? 0 : cosl(kPi / (2 * m))) : -1;
    // Below 2^-100, tan(k theta) / k and sin(k theta) / k differ from theta by less than 2^-200
    // of it.
    lensDial_ = static_cast<double>(lensK_);
    lensSize_ = static_cast<double>(std::max(m, 0x1p-100L));
    lensReach_ = lensK_ > 0 ? std::nextafter(static_cast<double>(kPi / 2), 2.0) : 4;
    // g(theta) is at most 1, 2 or pi where the projection bounds it, and so are the longitude and
    // latitude of the equirectangular one; 4 leaves room for rounding. The lens's g is bounded
    // by its value at half a turn (or by 1 / |k| where it folds) for k < 1/2.
    long double lensMost = 0;
    if (projection == TProjection::Lens && lensK_ < 0.5L) {
        long double sine = 0, cosine = 1;
        if (m > 0 && m < 0.5L)
            SineCosineOf(m * kPi, sine, cosine);
        lensMost = lensK_ > 0 ? 2 * (sine / cosine) / lensK_
                   : m == 0   ? 4
                   : m < 0.5L ? 2 * sine / m
                              : 2 / m;
    }
    const long double most = projection == TProjection::Orthographic      ? 1
                             : projection == TProjection::Equisolid       ? 2
                             : projection == TProjection::Equidistant     ? 4
                             : projection == TProjection::Equirectangular ? 4
                                                                          : lensMost;
    reach_ = most > 0 ? most * (radius_ < 0 ? -radius_ : radius_) *
                                std::max(std::fabs(scaleX), std::fabs(scaleY)) +
                            std::max(std::fabs(shiftX), std::fabs(shiftY))
                      : HUGE_VALL;
    culls_ = false;
}

long double TPictureMapping::PolarMercatorLatitude(long double s, long double n, long double rho2) {
    // log1p(2 s / (n - s)) / 2 with n - s = rho^2 / (n + s): no cancellation, and no root of
    // rho^2.
    return LogOnePlus(2 * s * (n + s) / rho2) / 2;
}

bool TPictureMapping::LensWorldNearTheAxis(const TVector& v, long double& x, long double& y) const {
    const long double px = v.x, py = v.y, pz = v.z;
    const long double rho2 = px * px + py * py;
    const long double n2 = rho2 + pz * pz;
    if (n2 == 0)
        return false;
    if (rho2 == 0) {
        // Straight ahead lands on the centre; straight behind only where g(pi) = 0.
        if (!(pz > 0) && lensDial_ != -1)
            return false;
        const long double scale = radius_ * 0.0L;
        x = scale * px;
        y = scale * py;
        return true;
    }
    // Within rounding of straight behind, whose side of the ray rounding alone decides: shown
    // only where that ray has an image.
    if (lensDial_ > -1 && pz < 0 && rho2 <= kStraightBehind * kStraightBehind * n2)
        return false;
    return LensWorldOffTheAxis(px, py, pz, rho2, n2, x, y);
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
    if (IsCylindrical(projection_)) {
        SetCylindricalBox(x1, y1, x2, y2);
        return;
    }
    const long double nearX = std::max({0.0L, x1, -x2}), nearY = std::max({0.0L, y1, -y2});
    const long double farX = std::max(-x1, x2), farY = std::max(-y1, y2);
    const long double scale = radius_ < 0 ? -radius_ : radius_;
    const long double inner = sqrtl(nearX * nearX + nearY * nearY) / scale;
    const long double outer = sqrtl(farX * farX + farY * farY) / scale;
    if (projection_ == TProjection::Lens && lensK_ < -0.5L) {
        // Its image folds back towards the centre: no ring to cull by.
        cosOuter_ = -2;
        cosInner_ = 2;
    } else if (projection_ == TProjection::Orthographic) {
        // Distance R sin theta: the box's ring is where |cos theta| lies between these.
        const long double sOuter = std::min(1.0L, outer), sInner = std::min(1.0L, inner);
        cosOuter_ = sqrtl(1 - sOuter * sOuter);
        cosInner_ = sqrtl(1 - sInner * sInner);
    } else {
        cosOuter_ = CosineAtRatio(projection_, outer, lensK_);
        cosInner_ = inner == 0 ? 2 : CosineAtRatio(projection_, inner, lensK_);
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
    if (IsCylindrical(projection_))
        return MissesCylindrical(a, b);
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
    return !SectorsMeet(ax, ay, bx, by, sectorFromX_, sectorFromY_, sectorToX_, sectorToY_);
}

void TPictureMapping::SetCylindricalBox(long double x1, long double y1, long double x2,
                                        long double y2) {
    if (projection_ == TProjection::Panini) {
        SetPaniniBox(x1, y1, x2, y2);
        return;
    }
    // The longitudes and the values f(phi) = Y / R the box spans; a negative radius turns the
    // picture by half a turn.
    long double lambda1 = x1 / radius_, lambda2 = x2 / radius_;
    long double f1 = y1 / radius_, f2 = y2 / radius_;
    if (lambda1 > lambda2)
        std::swap(lambda1, lambda2);
    if (f1 > f2)
        std::swap(f1, f2);
    sinLowest_ = SineOfLatitude(projection_, f1);
    sinHighest_ = SineOfLatitude(projection_, f2);
    // Longitudes lie within half a turn either way; the margin covers their rounding.
    const long double margin = 0x1p-40L;
    lambda1 = std::clamp(lambda1 - margin, -kPi, kPi);
    lambda2 = std::clamp(lambda2 + margin, -kPi, kPi);
    SetLongitudes(lambda1, lambda2);
    culls_ = true;
}

void TPictureMapping::SetLongitudes(long double lambda1, long double lambda2) {
    // Less than half a turn: a sector every arc must meet; more, but not the whole turn: the rest
    // is a sector of less than half a turn, and an arc with both ends in it lies in it.
    const long double span = lambda2 - lambda1;
    longitudes_ = span < kPi                     ? kLongitudesWithin
                  : span > kPi && span < 2 * kPi ? kLongitudesBeyond
                                                 : kLongitudesAll;
    const long double from = longitudes_ == kLongitudesBeyond ? lambda2 : lambda1;
    const long double to = longitudes_ == kLongitudesBeyond ? lambda1 : lambda2;
    CosineSine(from, longitudeFromC_, longitudeFromS_);
    CosineSine(to, longitudeToC_, longitudeToS_);
}

void TPictureMapping::SetPaniniBox(long double x1, long double y1, long double x2, long double y2) {
    // In units of R (d + 1): u = sin lambda / (d + cos lambda) and w = tan phi / (d + cos lambda).
    const long double d = paniniD_;
    long double u1 = x1 / paniniScale_, u2 = x2 / paniniScale_;
    long double w1 = y1 / paniniScale_, w2 = y2 / paniniScale_;
    if (u1 > u2)
        std::swap(u1, u2);
    if (w1 > w2)
        std::swap(w1, w2);
    paniniW1_ = w1;
    paniniW2_ = w2;
    sinLowest_ = -2;
    sinHighest_ = 2;
    // For d <= 1, u grows with the longitude, lambda = atan u + asin(u d / sqrt(1 + u^2)); for a
    // larger d the back folds over the front, and every longitude counts.
    long double lambda1 = -kPi, lambda2 = kPi;
    if (d <= 1) {
        const auto longitude = [d](long double u) {
            u = std::clamp(u, -0x1p40L, 0x1p40L);
            return atanl(u) + asinl(std::clamp(u * d / sqrtl(1 + u * u), -1.0L, 1.0L));
        };
        const long double margin = 0x1p-40L;
        lambda1 = std::clamp(longitude(u1) - margin, -kPi, kPi);
        lambda2 = std::clamp(longitude(u2) + margin, -kPi, kPi);
    }
    SetLongitudes(lambda1, lambda2);
    // 1 / (d + cos lambda) over those longitudes, cos being largest at 0 and least at an end;
    // unbounded (-1) where the longitudes reach cos lambda = -d.
    long double cos1, cos2, sin1, sin2;
    CosineSine(lambda1, cos1, sin1);
    CosineSine(lambda2, cos2, sin2);
    const long double cosMost = lambda1 <= 0 && lambda2 >= 0 ? 1 : std::max(cos1, cos2);
    const long double cosLeast = std::min(cos1, cos2);
    if (!(d + cosMost > 0))
        return; // no visible longitude in reach: culled by longitude alone, were it set
    sigmaLeast_ = 1 / (d + cosMost);
    sigmaMost_ = d + cosLeast > 0x1p-30L ? 1 / (d + cosLeast) : -1;
    culls_ = true;
}

bool TPictureMapping::MissesCylindrical(const TVector& a, const TVector& b) const {
    // The latitude's sine is the cosine of the angle from the up direction: CosineRange with
    // the axes turned so that up takes the view's place.
    long double most, least;
    if (!CosineRange({a.z, a.x, a.y}, {b.z, b.x, b.y}, most, least))
        return false;
    if (most < sinLowest_ - kCullMargin || least > sinHighest_ + kCullMargin)
        return true;
    if (projection_ == TProjection::Panini) {
        // w = tan phi / (d + cos lambda) over the arc's directions within the box's longitudes:
        // its largest is at most the largest tan phi times the largest or least factor, as the
        // tangent's sign says, and its least at least the least tan phi times the other.
        const auto tangent = [](long double sine) {
            return sine / sqrtl(std::max(0x1p-120L, 1 - sine * sine));
        };
        const long double tanMost = tangent(std::min(most, 1.0L));
        const long double tanLeast = tangent(std::max(least, -1.0L));
        const auto margin = [](long double w) { return 0x1p-40L * (1 + (w < 0 ? -w : w)); };
        const bool top = most < 1 && (tanMost < 0 || sigmaMost_ > 0);
        if (top) {
            const long double wMost = tanMost * (tanMost < 0 ? sigmaLeast_ : sigmaMost_);
            if (wMost < paniniW1_ - margin(paniniW1_))
                return true;
        }
        const bool bottom = least > -1 && (tanLeast > 0 || sigmaMost_ > 0);
        if (bottom) {
            const long double wLeast = tanLeast * (tanLeast > 0 ? sigmaLeast_ : sigmaMost_);
            if (wLeast > paniniW2_ + margin(paniniW2_))
                return true;
        }
    }
    // The arc's track on the level plane runs round the up direction the short way from a's
    // longitude to b's, as a direction (cos, sin) = (z, x).
    switch (longitudes_) {
    case kLongitudesWithin:
        return !SectorsMeet(a.z, a.x, b.z, b.x, longitudeFromC_, longitudeFromS_, longitudeToC_,
                            longitudeToS_);
    case kLongitudesBeyond:
        return InSector(a.z, a.x, longitudeFromC_, longitudeFromS_, longitudeToC_, longitudeToS_) &&
               InSector(b.z, b.x, longitudeFromC_, longitudeFromS_, longitudeToC_, longitudeToS_);
    default:
        return false;
    }
}
