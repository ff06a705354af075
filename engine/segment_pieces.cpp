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
                  long double end, TPiece pieces[3]) {
    const long double length2 = Dot(step, step);
    if (length2 == 0)
        return 0;
    const TVector finish = start + end * step;
    const long double farthest2 = std::max(Dot(start, start), Dot(finish, finish));
    long double first = 0, last = end;
    Break breaks[2];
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
        if (mapping.Projection() != TProjection::Orthographic) {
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
        if (count == 2 && breaks[1].at < breaks[0].at)
            std::swap(breaks[0], breaks[1]);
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
