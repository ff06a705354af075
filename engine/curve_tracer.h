#pragma once
// Draws the image of a curve of directions from the eye, piece by piece: through given samples
// (a segment's 21), or adaptively, so that every chord drawn lies within a fraction of a pixel of
// the true image. Fixed storage: a bounded number of samples per curve and a bounded stack.

#include "clipped_pen.h"
#include "extended_vector.h"
#include "picture_mapping.h"
#include "sine_cosine.h"

// cos t and sin t. glibc reduces an extended argument beyond pi/4 by its general method, which
// costs more than the rest of a sample; the whole quarter turns are taken off here instead, at
// an error near 1e-19 for the few turns a great circle's parameter spans, and the rest, within a
// quarter turn, goes to the table and series of SineCosineOf rather than to sinl and cosl.
inline void CosSin(long double t, long double& c, long double& s) {
    constexpr long double kHalfPi = 1.57079632679489661923132169163975144L;
    // Rounded half away from zero by the cast, which costs less than a call to round it.
    const long double quarters = t / kHalfPi;
    if (!(quarters > -0x1p62L && quarters < 0x1p62L)) { // beyond what the cast holds
        c = cosl(t), s = sinl(t);
        return;
    }
    const long long turns = static_cast<long long>(quarters + (quarters < 0 ? -0.5L : 0.5L));
    const long double r = t - static_cast<long double>(turns) * kHalfPi;
    // The sine is odd and the cosine even: |r| is at most a quarter turn, within the table.
    long double cr, sr;
    SineCosineOf(r < 0 ? -r : r, sr, cr);
    if (r < 0)
        sr = -sr;
    switch (turns & 3) {
    case 0:
        c = cr, s = sr;
        break;
    case 1:
        c = -sr, s = cr;
        break;
    case 2:
        c = -cr, s = -sr;
        break;
    default:
        c = sr, s = -cr;
        break;
    }
}

// A segment, v(t) = a + t b, or a great circle, v(t) = a cos t + b sin t with a and b orthogonal
// unit vectors: the directions from the eye along it, in the view's frame.
struct TDirectionCurve {
    bool circle = false;
    TVector a, b;

    TVector At(long double t) const {
        if (circle) {
            long double c, s;
            CosSin(t, c, s);
            return c * a + s * b;
        }
        return a + t * b;
    }
};

class TCurveTracer {
public:
    // The most samples one curve may take, whatever its shape and the view: beyond it the rest
    // is drawn with the chords reached so far.
    static constexpr int kMaxSamples = 4096;
    // Halvings of a root interval; past 2^-52 of it the parameter itself runs out of digits.
    static constexpr int kMaxDepth = 52;
    // How far a chord may stray from the curve, in pixels, at the points it is checked at: a
    // margin below the quarter pixel promised between them.
    static constexpr long double kTolerance = 0.2L;

    // Draws with this mapping and pen from now on; the mapping's shown box decides what is
    // culled.
    void Start(const TPictureMapping& mapping, TClippedPen& pen) {
        mapping_ = &mapping;
        pen_ = &pen;
    }
    // Starts a new curve with a full budget of samples.
    void BeginCurve() { budget_ = kMaxSamples; }
    // What is left of the budget: refinement stops when fewer than 2 remain; the ends and
    // middle of each part of a piece are taken beyond it.
    int SamplesLeft() const { return budget_; }
    // The polyline through the ends of the piece [first, last] and the given parameters inside
    // it (at most kMaxParameters), in order; a sample without image breaks it.
    static constexpr int kMaxParameters = 64;
    void TraceFixed(const TDirectionCurve& curve, long double first, long double last,
                    const double* parameters, int count);
    // The piece from knots[0] to knots[count - 1], split at the knots between (so that each
    // part turns by less than half a turn of directions and its image never turns back on
    // itself), each part refined until its chords follow the image.
    void TraceAdaptive(const TDirectionCurve& curve, const long double* knots, int count);

private:
    struct Sample {
        long double t = 0;
        TVector v;
        long double x = 0, y = 0; // pixel column and row before rounding
        bool shown = false;       // the direction has an image
    };
    struct Interval {
        Sample first, middle, last;
        int depth = 0;
    };

    // The sample at t, in the projection given, which must be the mapping's: chosen once per
    // piece, so that the projection's arithmetic is inlined into the sampling.
    template <TProjection kProjection> Sample Evaluate(const TDirectionCurve& curve, long double t);
    // TraceAdaptive in the projection given, which must be the mapping's.
    template <TProjection kProjection>
    void TraceAdaptiveAs(const TDirectionCurve& curve, const long double* knots, int count);
    // Refines [first, last], whose middle sample is given, and draws its chords in order.
    template <TProjection kProjection>
    void Refine(const TDirectionCurve& curve, const Sample& first, const Sample& middle,
                const Sample& last);
    void Chord(const Sample& from, const Sample& to) { pen_->Chord(from.x, from.y, to.x, to.y); }

    // The samples of TraceFixed, all taken before the first is drawn: independent of each
    // other, their arithmetic overlaps. A sample in the pen's clip box keeps its pixel; one
    // outside, only where it came from, to be taken again in full for the rare chord clipped.
    struct Point {
        TPenPoint inBox;
        // Where the sample came from: the piece's first end (-1), its last (1), or the inner
        // parameter t (0); a double stores faster than an extended parameter.
        double t = 0;
        int end = 0;
        bool shown = false;
        bool inside = false; // in the pen's clip box
    };
    Point points_[kMaxParameters + 2];
    // The directions of a segment, a + t b, with each component of a and b held as the double
    // nearest to it and the double nearest to the rest, which add up to it exactly: two doubles
    // load several times faster than one extended value, and a sample loop loads all six each
    // time, the x87's stack being too small to keep them.
    struct TSegmentDirections {
        double a[2][3], b[2][3];
        // Splits a and b; false where a component lies too near the ends of the doubles' range
        // for its two doubles to hold it exactly.
        bool Split(const TVector& whole, const TVector& step);
        TVector operator()(long double t) const {
            return {Whole(a, 0) + t * Whole(b, 0), Whole(a, 1) + t * Whole(b, 1),
                    Whole(a, 2) + t * Whole(b, 2)};
        }
        static long double Whole(const double (&v)[2][3], int i) {
            return static_cast<long double>(v[0][i]) + v[1][i];
        }
    };
    // Fills points_ with the samples of TraceFixed, whose directions at(t) gives, and returns
    // their count.
    template <TProjection kProjection, class Directions>
    int TakeFixed(const Directions& at, long double first, long double last,
                  const double* parameters, int count);

    const TPictureMapping* mapping_ = nullptr;
    TClippedPen* pen_ = nullptr;
    int budget_ = kMaxSamples;
    // Depth-first, the left half on top: never more than one interval per depth waits.
    Interval stack_[kMaxDepth + 2];
};
