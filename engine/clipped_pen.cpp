/*
 * Cuts chords that leave a box around the picture down to the part inside it, draws that part on
 * the canvas and, if asked, adds it to the record of paths. Start sets the canvas, the record and
 * the box, so it must run before any chord. ClippedChord picks the end to measure from, ClipFrom
 * finds the surviving fractions and Draw emits the result. The flag down_ carries over from chord
 * to chord whether the next one may continue the polyline.
 */
#include "clipped_pen.h"

#include "float_fault.h"

namespace {

// Beyond this distance from the picture, in pixels, an end point's digits no longer place the
// part of a chord near the picture: such a chord is computed from its other end, and a chord
// with both ends so far is left out.
constexpr long double kFar = 0x1p40L;

long double Abs(long double v) {
    return v < 0 ? -v : v;
}

} // namespace

// Each side narrows the range [u0, u1]: a side the chord moves inward across can only raise u0,
// one it moves outward across can only lower u1. With left = -4096, px = -4196 and qx = -3996,
// starts[0] is -100 and steps[0] is 200, so u0 becomes 0.5.
bool ClipFrom(long double px, long double py, long double qx, long double qy, long double left,
              long double top, long double right, long double bottom, long double& u0,
              long double& u1) {
    u0 = 0;
    u1 = 1;
    const long double dx = qx - px, dy = qy - py;
    const long double starts[4] = {px - left, right - px, py - top, bottom - py};
    const long double steps[4] = {dx, -dx, dy, -dy};
    for (int k = 0; k < 4; ++k) {
        // Inside this side while starts[k] + u steps[k] >= 0.
        if (steps[k] == 0) {
            // A chord parallel to this side never crosses it, so its start alone decides, and the
            // division by zero below is avoided.
            if (starts[k] < 0)
                return false;
            continue;
        }
        const long double u = -starts[k] / steps[k];
        if (steps[k] > 0)
            u0 = u0 > u ? u0 : u;
        else
            u1 = u1 < u ? u1 : u;
    }
    return u0 <= u1;
}

void TClippedPen::Start(platform::Canvas& canvas, TDrawnPaths& drawn, int width, int height,
                        std::uint32_t color, bool record) {
    canvas_ = &canvas;
    drawn_ = &drawn;
    color_ = color;
    record_ = record;
    down_ = false;
    left_ = static_cast<double>(-kMargin);
    top_ = static_cast<double>(-kMargin);
    right_ = static_cast<double>(width + kMargin);
    bottom_ = static_cast<double>(height + kMargin);
    // The long double divisor keeps the half of an odd size: a width of 5 gives 2.5.
    centreX_ = width / 2.0L;
    centreY_ = height / 2.0L;
    canvas.SetPenColor(color);
}

void TClippedPen::ClippedChord(long double x0, long double y0, long double x1, long double y1) {
    const bool firstNear = Abs(x0 - centreX_) + Abs(y0 - centreY_) <= kFar;
    const bool secondNear = Abs(x1 - centreX_) + Abs(y1 - centreY_) <= kFar;
    long double ax = x0, ay = y0, bx = x1, by = y1;
    bool startClipped = false, endClipped = false;
    // A NaN coordinate fails both comparisons and so counts as far.
    if (!firstNear && !secondNear) {
        down_ = false;
        return;
    }
    long double u0, u1;
    if (firstNear) {
        if (!ClipFrom(x0, y0, x1, y1, left_, top_, right_, bottom_, u0, u1)) {
            down_ = false;
            return;
        }
        startClipped = u0 > 0;
        endClipped = u1 < 1;
        if (startClipped) {
            ax = x0 + u0 * (x1 - x0);
            ay = y0 + u0 * (y1 - y0);
        }
        if (endClipped) {
            bx = x0 + u1 * (x1 - x0);
            by = y0 + u1 * (y1 - y0);
        }
    } else {
        if (!ClipFrom(x1, y1, x0, y0, left_, top_, right_, bottom_, u0, u1)) {
            down_ = false;
            return;
        }
        // Measured from the second end, the fractions swap roles: u0 > 0 now cuts the chord's end
        // and u1 < 1 its start.
        endClipped = u0 > 0;
        startClipped = u1 < 1;
        if (endClipped) {
            bx = x1 + u0 * (x0 - x1);
            by = y1 + u0 * (y0 - y1);
        }
        if (startClipped) {
            ax = x1 + u1 * (x0 - x1);
            ay = y1 + u1 * (y0 - y1);
        }
    }
    Draw(ax, ay, bx, by, startClipped, endClipped);
}

void TClippedPen::Draw(long double x0, long double y0, long double x1, long double y1,
                       bool startClipped, bool endClipped) {
    // A clipped start lies on the box's edge, away from where the pen rests, so it needs a new
    // polyline even when the pen is down.
    if (!down_ || startClipped) {
        canvas_->MoveTo(platform::RoundToInt32(x0), platform::RoundToInt32(y0));
        if (record_)
            drawn_->Begin(static_cast<double>(x0), static_cast<double>(y0), color_);
    }
    canvas_->LineTo(platform::RoundToInt32(x1), platform::RoundToInt32(y1));
    if (record_)
        drawn_->Add(static_cast<double>(x1), static_cast<double>(y1));
    down_ = !endClipped;
}
