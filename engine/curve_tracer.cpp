#include "curve_tracer.h"

#include <algorithm>
#include <cmath>

namespace {

long double Distance(long double ax, long double ay, long double bx, long double by) {
    const long double dx = bx - ax, dy = by - ay;
    return sqrtl(dx * dx + dy * dy);
}

// Distance of the point p from the segment from a to b.
long double DistanceFromChord(long double px, long double py, long double ax, long double ay,
                              long double bx, long double by) {
    const long double dx = bx - ax, dy = by - ay;
    const long double length2 = dx * dx + dy * dy;
    long double u = 0;
    if (length2 > 0)
        u = std::clamp(((px - ax) * dx + (py - ay) * dy) / length2, 0.0L, 1.0L);
    return Distance(px, py, ax + u * dx, ay + u * dy);
}

// Whether the point p lies within `within` of the segment from a to b: compared in squares,
// without a root or a division, wherever the squares of the squares stay in range.
bool NearChord(long double px, long double py, long double ax, long double ay, long double bx,
               long double by, long double within) {
    const long double dx = bx - ax, dy = by - ay;
    const long double wx = px - ax, wy = py - ay;
    const long double length2 = dx * dx + dy * dy, w2 = wx * wx + wy * wy;
    if (!(length2 <= 0x1p8000L && w2 <= 0x1p8000L)) [[unlikely]]
        return DistanceFromChord(px, py, ax, ay, bx, by) <= within;
    const long double along = wx * dx + wy * dy;
    const long double bound2 = within * within;
    if (along <= 0 || length2 == 0)
        return w2 <= bound2;
    if (along >= length2) {
        const long double ex = px - bx, ey = py - by;
        return ex * ex + ey * ey <= bound2;
    }
    const long double cross = wx * dy - wy * dx;
    return cross * cross <= bound2 * length2;
}

} // namespace

bool TCurveTracer::TSegmentDirections::Split(const TVector& whole, const TVector& step) {
    const long double parts[2][3] = {{whole.x, whole.y, whole.z}, {step.x, step.y, step.z}};
    for (int v = 0; v < 2; ++v)
        for (int i = 0; i < 3; ++i) {
            const long double x = parts[v][i];
            // Below 2^-960 the rest could fall among the doubles' subnormals, and beyond 2^1000
            // the nearest double could be infinite.
            if (!(x == 0 || (fabsl(x) >= 0x1p-960L && fabsl(x) <= 0x1p1000L)))
                return false;
            double(&into)[2][3] = v == 0 ? a : b;
            into[0][i] = static_cast<double>(x);
            // A zero keeps its sign: -0 + -0 is -0, where -0 + 0 would be 0.
            into[1][i] = x == 0 ? into[0][i] : static_cast<double>(x - into[0][i]);
        }
    return true;
}

template <TProjection kProjection>
TCurveTracer::Sample TCurveTracer::Evaluate(const TDirectionCurve& curve, long double t) {
    Sample s;
    s.t = t;
    s.v = curve.At(t);
    s.shown = mapping_->PixelAs<kProjection>(s.v, s.x, s.y);
    --budget_;
    return s;
}

template <TProjection kProjection, class Directions>
int TCurveTracer::TakeFixed(const Directions& at, long double first, long double last,
                            const double* parameters, int count) {
    int made = 0;
    // Where every direction's pixel lies far within the range of doubles, the pixels are
    // converted without a look at their size; elsewhere each is first held against a bound far
    // beyond the clip box, so that the conversion cannot overflow.
    constexpr long double kFar = 0x1p60L;
    const bool anySize = !(mapping_->PixelReach() <= kFar);
    // Inlined by force: called at three places, it would otherwise take each direction through
    // memory.
    const auto keep = [&](int end, double t, const TVector& v) __attribute__((always_inline)) {
        Point& p = points_[made++];
        long double x, y;
        p.end = end;
        p.t = t;
        p.inside = false;
        p.shown = mapping_->PixelAs<kProjection>(v, x, y);
        if (!p.shown || (anySize && !(fabsl(x) <= kFar && fabsl(y) <= kFar)))
            return;
        // Tested as doubles, which the record keeps anyway: the x87 would take twice the
        // operations for the four comparisons.
        const double column = static_cast<double>(x), row = static_cast<double>(y);
        p.inside = pen_->Inside(column, row);
        if (p.inside)
            p.inBox = {platform::RoundToInt32Unchecked(x), platform::RoundToInt32Unchecked(y),
                       column, row};
    };
    // The parameters strictly inside the piece, compared as doubles: a double lies above first
    // exactly when it lies above the largest double not above first, and likewise below last.
    double above = static_cast<double>(first), below = static_cast<double>(last);
    if (above > first)
        above = std::nextafter(above, -HUGE_VAL);
    if (below < last)
        below = std::nextafter(below, HUGE_VAL);
    keep(-1, 0, at(first));
    for (int i = 0; i < count && i < kMaxParameters; ++i)
        if (parameters[i] > above && parameters[i] < below)
            keep(0, parameters[i], at(parameters[i]));
    keep(1, 0, at(last));
    return made;
}

void TCurveTracer::TraceFixed(const TDirectionCurve& curve, long double first, long double last,
                              const double* parameters, int count) {
    // A segment's samples are formed from copies of its vectors, which no store to the samples
    // can change: through At, with its branch to a great circle's sine and cosine, g++ copied
    // the whole curve again for every sample.
    TSegmentDirections segment;
    const bool split = !curve.circle && segment.Split(curve.a, curve.b);
    const auto onCurve = [&curve](long double t) { return curve.At(t); };
    const int made = WithProjection(mapping_->Projection(), [&](auto projection) {
        constexpr TProjection kProjection = decltype(projection)::value;
        return split ? TakeFixed<kProjection>(segment, first, last, parameters, count)
                     : TakeFixed<kProjection>(onCurve, first, last, parameters, count);
    });
    const auto parameter = [&](const Point& p) -> long double {
        return p.end < 0 ? first : p.end > 0 ? last : p.t;
    };
    pen_->Lift();
    for (int i = 1; i < made; ++i) {
        const Point &a = points_[i - 1], &b = points_[i];
        if (a.inside && b.inside) {
            pen_->ChordInside(a.inBox, b.inBox);
        } else if (a.shown && b.shown) {
            long double ax = 0, ay = 0, bx = 0, by = 0;
            mapping_->Pixel(curve.At(parameter(a)), ax, ay);
            mapping_->Pixel(curve.At(parameter(b)), bx, by);
            pen_->ClippedChord(ax, ay, bx, by);
        } else {
            pen_->Lift();
        }
    }
}

void TCurveTracer::TraceAdaptive(const TDirectionCurve& curve, const long double* knots,
                                 int count) {
    WithProjection(mapping_->Projection(), [&](auto projection) {
        TraceAdaptiveAs<decltype(projection)::value>(curve, knots, count);
    });
}

template <TProjection kProjection>
void TCurveTracer::TraceAdaptiveAs(const TDirectionCurve& curve, const long double* knots,
                                   int count) {
    pen_->Lift();
    Sample from = Evaluate<kProjection>(curve, knots[0]);
    for (int k = 1; k < count; ++k) {
        const Sample to = Evaluate<kProjection>(curve, knots[k]);
        Refine<kProjection>(curve, from, Evaluate<kProjection>(curve, (from.t + to.t) / 2), to);
        from = to;
    }
}

template <TProjection kProjection>
void TCurveTracer::Refine(const TDirectionCurve& curve, const Sample& first, const Sample& middle,
                          const Sample& last) {
    int waiting = 0;
    stack_[waiting++] = Interval{first, middle, last, 0};
    while (waiting > 0) {
        const Interval i = stack_[--waiting];
        if (mapping_->Misses(i.first.v, i.last.v)) {
            pen_->Lift();
            continue;
        }
        const bool threeShown = i.first.shown && i.middle.shown && i.last.shown;
        if (budget_ < 2) {
            // Out of samples: the chord stands for the curve unless the middle shows a jump.
            const long double a = Distance(i.first.x, i.first.y, i.middle.x, i.middle.y);
            const long double b = Distance(i.middle.x, i.middle.y, i.last.x, i.last.y);
            if (threeShown && std::max(a, b) <= 4 * std::min(a, b) + kTolerance)
                Chord(i.first, i.last);
            else
                pen_->Lift();
            continue;
        }
        const Sample q1 = Evaluate<kProjection>(curve, (i.first.t + i.middle.t) / 2);
        const Sample q3 = Evaluate<kProjection>(curve, (i.middle.t + i.last.t) / 2);
        const Sample* const points[5] = {&i.first, &q1, &i.middle, &q3, &i.last};
        const bool shown = threeShown && q1.shown && q3.shown;
        bool follows = false;
        if (shown) {
            // The chord follows the curve when the three inner samples lie near it, and the
            // curve is continuous there when no quarter of it makes up most of its length: a
            // jump along the chord's own line would pass the first test alone. The lengths are
            // taken only for a chord that passes the first.
            follows = true;
            for (int k = 1; k < 4 && follows; ++k)
                follows = NearChord(points[k]->x, points[k]->y, i.first.x, i.first.y, i.last.x,
                                    i.last.y, kTolerance);
            if (follows) {
                long double longest = 0, total = 0;
                for (int k = 1; k < 5; ++k) {
                    const long double piece =
                        Distance(points[k - 1]->x, points[k - 1]->y, points[k]->x, points[k]->y);
                    longest = std::max(longest, piece);
                    total += piece;
                }
                follows = longest <= 2 * (total - longest) + kTolerance;
            }
        }
        if (follows) {
            Chord(i.first, i.last);
            continue;
        }
        const bool divisible = i.depth < kMaxDepth && q1.t > i.first.t && q1.t < i.middle.t &&
                               q3.t > i.middle.t && q3.t < i.last.t;
        if (divisible) {
            stack_[waiting++] = Interval{i.middle, q3, i.last, i.depth + 1};
            stack_[waiting++] = Interval{i.first, q1, i.middle, i.depth + 1};
            continue;
        }
        // Halved as far as the parameter allows and still no chord follows: a jump, or a turn too
        // quick to follow; nothing is drawn across it.
        pen_->Lift();
    }
}
