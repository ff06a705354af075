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
    const long double length = Length(step);
    if (length == 0)
        return 0;
    const long double farthest = std::max(Length(start), Length(start + end * step));
    const TVector& forward = mapping.Forward();
    long double first = 0, last = end;
    Break breaks[2];
    int count = 0;

    if (mapping.Projection() == TProjection::Rectilinear) {
        // Only what lies in front of the eye's plane; the eye itself lies on that plane.
        const long double z0 = Dot(start, forward), dz = Dot(step, forward);
        if (dz == 0) {
            if (!(z0 > 0))
                return 0;
        } else {
            const long double crossing = -z0 / dz;
            const long double cut = kCutFactor * kRounding * farthest / Abs(dz);
            if (dz > 0)
                first = std::max(first, crossing + cut);
            else
                last = std::min(last, crossing - cut);
        }
    } else {
        const long double rounding = kRounding * farthest / length;
        const long double pass = Length(Cross(start, step)) / (length * length);
        if (pass <= std::max(kThroughDistance, 16 * rounding))
            breaks[count++] = {-Dot(start, step) / (length * length),
                               kCutFactor * std::max(pass, rounding)};
        if (mapping.Projection() != TProjection::Orthographic) {
            // The segment's track on the picture plane, and its nearest approach to the centre.
            const TVector& right = mapping.Right();
            const TVector& up = mapping.Up();
            const long double sx = Dot(start, right), sy = Dot(start, up);
            const long double dx = Dot(step, right), dy = Dot(step, up);
            const long double planar2 = dx * dx + dy * dy;
            if (planar2 > 0) {
                const long double planar = sqrtl(planar2);
                const long double at = -(sx * dx + sy * dy) / planar2;
                const long double behindPass = Abs(sx * dy - sy * dx) / planar2;
                const long double planarRounding = kRounding * farthest / planar;
                if (behindPass <= std::max(kThroughDistance, 16 * planarRounding) &&
                    Dot(start + at * step, forward) < 0)
                    breaks[count++] = {at, kCutFactor * std::max(behindPass, planarRounding)};
            }
        }
        if (count == 2 && breaks[1].at < breaks[0].at)
            std::swap(breaks[0], breaks[1]);
    }

    // Where the segment crosses the eye's plane, when it does.
    const long double z0 = Dot(start, forward), dz = Dot(step, forward);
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
