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

    if (mapping.Projection() == TProjection::Rectilinear) {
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
        } else if (mapping.Projection() != TProjection::Orthographic) {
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
        for (int k = 1; k < count; ++k)
            for (int j = k; j > 0 && breaks[j].at < breaks[j - 1].at; --j)
                std::swap(breaks[j], breaks[j - 1]);
    }

    // Where the segment crosses the eye's plane, when it does.
    const long double z0 = start.z, dz = step.z;
    const bool crosses = mapping.Projection() == TProjection::Orthographic && dz != 0;
    const long double rim = crosses ? -z0 / dz : 0;

    int made = 0;
    for (int k = 0; k <= count; ++k) {
        const long double to = k < count ? std::min(last, breaks[k].at - breaks[k].cut) : last;
        if (to > first) {
            TPiece& piece = pieces[made++];
            piece = {first, to, false, 0};
            if (crosses && rim > first && rim < to) {
                piece.folds = true;
                piece.fold = rim;
            }
        }
        if (k < count)
            first = std::max(first, breaks[k].at + breaks[k].cut);
    }
    return made;
}
