#include "segment_pieces.h"

#include <algorithm>

namespace {

// Rounding of a point of the segment relative to its largest distance from the eye.
constexpr long double kRounding = 0x1p-62L;
// A piece stops this many times the pass distance (or the rounding) short of its break: there the
// direction is off by at most that fraction from its limit at the break.
constexpr long double kCutFactor = 0x1p20L;

struct Break {
    long double at = 0;
    long double cut = 0;
};

long double Abs(long double v) {
    return v < 0 ? -v : v;
}

// The parameters [from, to] of the line start + t step inside the cone of directions around
// straight behind the eye with z <= -c n (n the direction's length, c in (0, 1)); false when the
// line misses it. The cone is convex, so the line spends one interval in it, possibly unbounded
// (+-infinity). Each finite end is moved outwards by `cut` times its rounding.
bool InBackCone(const TVector& start, const TVector& step, long double c, long double farthest2,
                long double cut, long double& from, long double& to) {
    // q(t) = (1 - c^2) z^2 - c^2 (x^2 + y^2) = A t^2 + 2 B t + C is positive inside either nappe.
    const long double e = 1 - c * c, c2 = c * c;
    const long double a = e * step.z * step.z - c2 * (step.x * step.x + step.y * step.y);
    const long double b = e * start.z * step.z - c2 * (start.x * step.x + start.y * step.y);
    const long double k = e * start.z * start.z - c2 * (start.x * start.x + start.y * start.y);
    const auto inside = [&](long double t) {
        const TVector p = start + t * step;
        const long double q = e * p.z * p.z - c2 * (p.x * p.x + p.y * p.y);
        return p.z < 0 && q > 0;
    };
    long double roots[2];
    int count = 0;
    const long double discriminant = b * b - a * k;
    if (a != 0 && discriminant >= 0) {
        // The root of larger size from the sum, the other from the product, without cancellation.
        const long double r = -(b + (b < 0 ? -1 : 1) * sqrtl(discriminant));
        roots[count++] = r / a;
        if (r != 0)
            roots[count++] = k / r;
        if (count == 2 && roots[0] > roots[1])
            std::swap(roots[0], roots[1]);
    } else if (a == 0 && b != 0) {
        roots[count++] = -k / (2 * b);
    }
    // A point of each part of the line between the roots tells whether that part is inside.
    long double bounds[3] = {-HUGE_VALL, HUGE_VALL, HUGE_VALL};
    for (int i = 0; i < count; ++i)
        bounds[i] = roots[i];
    bounds[count] = HUGE_VALL;
    long double lower = -HUGE_VALL;
    bool found = false;
    for (int part = 0; part <= count; ++part) {
        const long double upper = bounds[part];
        const long double probe = part == 0       ? (count > 0 ? upper - 1 - Abs(upper) : 0)
                                  : part == count ? lower + 1 + Abs(lower)
                                                  : (lower + upper) / 2;
        if (inside(probe)) {
            if (!found)
                from = lower;
            to = upper;
            found = true;
        }
        lower = upper;
    }
    if (!found)
        return false;
    // q's rounding is near 2^-62 farthest^2, and its slope at a root r is 2 (A r + B); a grazing
    // line, whose slope there vanishes, is cut no more than 2^-24 of the parameter's size.
    const auto margin = [&](long double root) {
        const long double slope = 2 * Abs(a * root + b);
        const long double most = 0x1p-24L * (1 + Abs(root));
        const long double wanted = cut * kRounding * farthest2;
        return wanted >= most * slope ? most : wanted / slope;
    };
    if (from > -HUGE_VALL)
        from -= margin(from);
    if (to < HUGE_VALL)
        to += margin(to);
    return true;
}

} // namespace

int SegmentPieces(const TPictureMapping& mapping, const TVector& start, const TVector& step,
                  long double end, TPiece pieces[kMaxPieces]) {
    const long double length2 = Dot(step, step);
    if (length2 == 0)
        return 0;
    const TVector finish = start + end * step;
    const long double farthest2 = std::max(Dot(start, start), Dot(finish, finish));
    long double first = 0, last = end;
    Break breaks[kMaxPieces - 1];
    int count = 0;
    // A pass at distance d (in units of the parameter) counts as through when d <= 2^-44 or
    // d <= 16 times the rounding 2^-62 farthest / length; compared in squares, so that a segment
    // far from every break costs no root and no division.
    const auto through = [&](long double cross2, long double along2) {
        return cross2 <= std::max(kThroughDistance * kThroughDistance * (along2 * along2),
                                  0x1p-116L * farthest2 * along2);
    };

    const bool lens = mapping.Projection() == TProjection::Lens;
    const long double lensK = mapping.LensK();
    // The lens at its ends is rectilinear and orthographic, with their breaks and folds.
    const bool rectilinear =
        mapping.Projection() == TProjection::Rectilinear || (lens && lensK >= 1);
    const bool orthographic =
        mapping.Projection() == TProjection::Orthographic || (lens && lensK <= -1);
    if (rectilinear) {
        // Only what lies in front of the eye's plane; the eye itself lies on that plane.
        const long double z0 = start.z, dz = step.z;
        if (dz == 0) {
            if (!(z0 > 0))
                return 0;
        } else {
            const long double crossing = -z0 / dz;
            const long double cut = kCutFactor * kRounding * sqrtl(farthest2) / Abs(dz);
            if (dz > 0)
                first = std::max(first, crossing + cut);
            else
                last = std::min(last, crossing - cut);
        }
    } else {
        const TVector cross = Cross(start, step);
        const long double cross2 = Dot(cross, cross);
        if (through(cross2, length2)) {
            const long double length = sqrtl(length2);
            const long double rounding = kRounding * sqrtl(farthest2) / length;
            const long double pass = sqrtl(cross2) / length2;
            breaks[count++] = {-Dot(start, step) / length2, kCutFactor * std::max(pass, rounding)};
        }
        if (IsCylindrical(mapping.Projection())) {
            // The segment's track on the level plane, and its nearest approach to the up
            // direction, where the poles lie.
            const long double sx = start.x, sz = start.z, dx = step.x, dz = step.z;
            const long double level2 = dx * dx + dz * dz;
            const long double levelCross = sx * dz - sz * dx;
            if (level2 > 0 && through(levelCross * levelCross, level2)) {
                const long double rounding = kRounding * sqrtl(farthest2 / level2);
                const long double pass = Abs(levelCross) / level2;
                breaks[count++] = {-(sx * dx + sz * dz) / level2,
                                   kCutFactor * std::max(pass, rounding)};
            }
            const long double d = mapping.PaniniD();
            const long double scale = kCutFactor * kRounding * sqrtl(farthest2);
            if (mapping.Projection() != TProjection::Panini) {
                // The seam, x = 0 behind the eye. A segment within rounding of the seam's plane
                // has its side there decided by rounding, but x(t) changes sign once, where it
                // breaks: the cut needs to pass no more than the rounding of the parameter.
                if (dx != 0) {
                    const long double at = -sx / dx;
                    if (sz + at * dz < 0)
                        breaks[count++] = {at, std::min(scale / Abs(dx),
                                                        kCutFactor * kRounding * (Abs(at) + end))};
                }
            } else if (d <= 1) {
                // Panini's directions without image, where d rho + z <= 0: for d < 1 a wedge of
                // less than half a turn around straight behind, between the half-planes at
                // cos lambda = -d, for d = 1 the seam itself. In a wedge of less than half a turn
                // a segment spends one interval, whose ends each constraint moves a hair outwards.
                const long double s = sqrtl(std::max(0.0L, 1 - d * d));
                const long double constraints[3][2] = {{-s * sz - d * sx, -s * dz - d * dx},
                                                       {-s * sz + d * sx, -s * dz + d * dx},
                                                       {-sz, -dz}};
                long double from = -1, to = end + 1;
                bool empty = false;
                for (const auto& g : constraints) {
                    if (g[1] == 0) {
                        empty = empty || g[0] < 0;
                        continue;
                    }
                    const long double root = -g[0] / g[1], cut = scale / Abs(g[1]);
                    if (g[1] > 0)
                        from = std::max(from, root - cut);
                    else
                        to = std::min(to, root + cut);
                }
                if (!empty && from < to)
                    breaks[count++] = {(from + to) / 2, (to - from) / 2};
            }
        } else if (!orthographic && !(lens && lensK > 0.5L)) {
            // The segment's track on the picture plane, and its nearest approach to the centre.
            const long double sx = start.x, sy = start.y, dx = step.x, dy = step.y;
            const long double planar2 = dx * dx + dy * dy;
            const long double planarCross = sx * dy - sy * dx;
            if (planar2 > 0 && through(planarCross * planarCross, planar2)) {
                const long double at = -(sx * dx + sy * dy) / planar2;
                if (start.z + at * step.z < 0) {
                    const long double rounding = kRounding * sqrtl(farthest2 / planar2);
                    const long double pass = Abs(planarCross) / planar2;
                    breaks[count++] = {at, kCutFactor * std::max(pass, rounding)};
                }
            }
        }
        if (lens && lensK > 0.5L) {
            // No image inside the cone beyond the angle pi / (2 k) from the view.
            long double from = 0, to = 0;
            if (InBackCone(start, step, -mapping.LensLimitCosine(), farthest2, kCutFactor, from,
                           to)) {
                from = std::max(from, -1.0L);
                to = std::min(to, end + 1);
                if (from < to)
                    breaks[count++] = {(from + to) / 2, (to - from) / 2};
            }
        }
        for (int k = 1; k < count; ++k)
            for (int j = k; j > 0 && breaks[j].at < breaks[j - 1].at; --j)
                std::swap(breaks[j], breaks[j - 1]);
    }

    // Where the image turns back: the orthographic rim, where the segment crosses the eye's
    // plane, or the lens's cone of the fold.
    long double folds[2];
    int foldCount = 0;
    const long double z0 = start.z, dz = step.z;
    if (orthographic && dz != 0) {
        folds[foldCount++] = -z0 / dz;
    } else if (lens && lensK < -0.5L) {
        long double from = 0, to = 0;
        if (InBackCone(start, step, -mapping.LensLimitCosine(), farthest2, 0, from, to)) {
            if (from > -HUGE_VALL)
                folds[foldCount++] = from;
            if (to < HUGE_VALL)
                folds[foldCount++] = to;
        }
    }

    int made = 0;
    for (int k = 0; k <= count; ++k) {
        const long double to = k < count ? std::min(last, breaks[k].at - breaks[k].cut) : last;
        if (to > first) {
            TPiece& piece = pieces[made++];
            piece = {first, to, 0, {0, 0}};
            for (int f = 0; f < foldCount; ++f)
                if (folds[f] > first && folds[f] < to)
                    piece.fold[piece.folds++] = folds[f];
        }
        if (k < count)
            first = std::max(first, breaks[k].at + breaks[k].cut);
    }
    return made;
}
