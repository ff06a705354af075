#pragma once
// Chords between points in pixel coordinates before rounding, drawn on the canvas and recorded:
// each chord is clipped in extended precision to a generous box around the picture, so that a
// point far outside, up to the limits of long double, is neither an error nor a pixel fault.

#include <cstdint>

#include "canvas.h"
#include "drawn_paths.h"
#include "float_fault.h"

// A point in the clip box with its pixel formed: the pixel, and the column and row before
// rounding as the record keeps them.
struct TPenPoint {
    std::int32_t column = 0;
    std::int32_t row = 0;
    double x = 0;
    double y = 0;
};

// Clips the chord from p to q to the box by the parameters along it, measured from p: a clipped
// point is p plus a fraction of q - p, which keeps its accuracy when p is the nearer end. False
// when no part of it lies in the box.
bool ClipFrom(long double px, long double py, long double qx, long double qy, long double left,
              long double top, long double right, long double bottom, long double& u0,
              long double& u1);

class TClippedPen {
public:
    // How far the clip box reaches beyond each side of the picture, in pixels: far enough that
    // rounding a clipped end moves the visible part of a chord by much less than a pixel.
    static constexpr long double kMargin = 4096;

    // Starts drawing on a picture of the given size in one colour; `record` says whether the
    // chords go to the record of drawn paths.
    void Start(platform::Canvas& canvas, TDrawnPaths& drawn, int width, int height,
               std::uint32_t color, bool record = true);
    // The next chord begins a new polyline.
    void Lift() { down_ = false; }
    // Draws the chord from (x0, y0) to (x1, y1), continuing the polyline when the pen rests on
    // the chord's start.
    void Chord(long double x0, long double y0, long double x1, long double y1) {
        if (Inside(x0, y0) && Inside(x1, y1))
            ChordInside(x0, y0, x1, y1);
        else
            ClippedChord(x0, y0, x1, y1);
    }
    // Whether (x, y) lies in the clip box.
    bool Inside(long double x, long double y) const {
        return x >= left_ && x <= right_ && y >= top_ && y <= bottom_;
    }
    // Inside for a point rounded to doubles. The box's edges are whole numbers, so a point
    // outside passes only within a rounding of an edge, thousands of pixels off the picture,
    // where its pixel is still formed in range.
    bool Inside(double x, double y) const {
        return x >= left_ && x <= right_ && y >= top_ && y <= bottom_;
    }
    // The pixel of (x, y), which lies in the clip box.
    static TPenPoint PointInside(long double x, long double y) {
        return {platform::RoundToInt32(x), platform::RoundToInt32(y), static_cast<double>(x),
                static_cast<double>(y)};
    }
    // Chord for a chord whose ends are known to lie in the clip box; most do, and are drawn
    // here without a call.
    void ChordInside(const TPenPoint& from, const TPenPoint& to) {
        if (!down_) {
            canvas_->MoveTo(from.column, from.row);
            if (record_)
                drawn_->Begin(from.x, from.y, color_);
        }
        canvas_->LineTo(to.column, to.row);
        if (record_)
            drawn_->Add(to.x, to.y);
        down_ = true;
    }
    void ChordInside(long double x0, long double y0, long double x1, long double y1) {
        // The start is rounded only where the polyline begins.
        const TPenPoint to = PointInside(x1, y1);
        ChordInside(down_ ? to : PointInside(x0, y0), to);
    }
    // Chord for a chord with an end outside the clip box.
    void ClippedChord(long double x0, long double y0, long double x1, long double y1);

private:
    // Draws a chord that lies in the box; a clipped end starts or ends the polyline there.
    void Draw(long double x0, long double y0, long double x1, long double y1, bool startClipped,
              bool endClipped);

    platform::Canvas* canvas_ = nullptr;
    TDrawnPaths* drawn_ = nullptr;
    std::uint32_t color_ = 0;
    bool record_ = true;
    bool down_ = false;
    // Whole pixels, exact as doubles: a sample loop tests every sample against them, and a
    // double loads several times faster than an extended value.
    double left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    long double centreX_ = 0, centreY_ = 0;
};
