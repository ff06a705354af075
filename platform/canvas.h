#pragma once
// Line drawing on a raster: a one-pixel, solid pen that replaces the pixels it covers.

#include <cstdint>

#include "raster.h"

namespace platform {

// Told each time a line changes the raster, so that a view can repaint it.
class RepaintListener {
public:
    virtual void MarkForRepaint() = 0;

protected:
    ~RepaintListener() = default;
};

struct PixelPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

class Canvas {
public:
    explicit Canvas(Raster& raster, RepaintListener* listener = nullptr)
        : raster_(raster), listener_(listener) {}

    // Pen colour as red + 256 * green + 65536 * blue.
    void SetPenColor(std::uint32_t color) { penColor_ = color; }
    PixelPoint PenPos() const { return pos_; }

    void MoveTo(std::int32_t x, std::int32_t y) { pos_ = {x, y}; }

    // Paints from the current position up to, but not including, (x, y), then makes (x, y)
    // current. Only pixels on the raster are touched, and the cost is bounded by them, not by
    // the length of the line.
    void LineTo(std::int32_t x, std::int32_t y);

private:
    Raster& raster_;
    RepaintListener* listener_;
    std::uint32_t penColor_ = 0;
    PixelPoint pos_;
};

} // namespace platform
