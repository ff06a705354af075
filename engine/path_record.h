#pragma once
// What a drawing leaves for vectors to be made of: polylines through the samples in picture
// coordinates before rounding, small circles and the labels beside them, in drawing order. The
// engine's own record has fixed room; an exporter may gather a drawing of any size.

#include <cstdint>

#include "geometry_types.h"

class TPathRecord {
public:
    // What a path belongs to: a box by its place in the scene from 0, a grid by GridShape, or
    // the guides.
    static constexpr int kGuidesShape = -1;
    static constexpr int GridShape(int grid) { return -2 - grid; }

    struct Path {
        int first = 0;           // index of its first point
        int count = 0;           // points in it; a path of fewer than 2 shows nothing
        std::uint32_t color = 0; // red + 256 * green + 65536 * blue
        int shape = 0;           // the box, grid or guides it belongs to
    };

    // A circle drawn as such (a small mark), in picture coordinates.
    struct Circle {
        double x = 0;
        double y = 0;
        double radius = 0;
        std::uint32_t color = 0;
    };

    // A name written beside a point of the picture. The engine has no font: it says where the
    // text goes, and whoever paints it measures it. The text lies on the side of the anchor that
    // sideX and sideY give (-1 left of it or above, 0 centred on it, 1 right of it or below),
    // `gap` pixels from it, in letters `size` pixels high (the font's pixel size).
    struct Label {
        // Bytes of UTF-8, without the closing zero: room for all eight vertices' names joined,
        // "A, B, C, D, A', B', C', D'".
        static constexpr int kMaxText = 31;
        char text[kMaxText + 1] = {};
        double x = 0; // the anchor, in picture coordinates
        double y = 0;
        double gap = 0;
        double size = 0;
        std::int8_t sideX = 0;
        std::int8_t sideY = 0;
        std::uint32_t color = 0;

        // How the text's reference point, on its baseline, lies from the anchor: the baseline's
        // start (sideX 1), middle (0) or end (-1), just outside the gap. A capital stands about
        // 0.72 of the size above the baseline, which centres and lowers it without the font.
        double OffsetX() const { return sideX * gap; }
        double OffsetY() const {
            return sideY < 0 ? -gap : sideY > 0 ? gap + 0.72 * size : 0.36 * size;
        }
    };

    virtual int PathCount() const = 0;
    virtual Path PathAt(int i) const = 0;
    virtual TPoint2D PointAt(int i) const = 0;
    virtual int CircleCount() const = 0;
    virtual const Circle& CircleAt(int i) const = 0;
    virtual int LabelCount() const = 0;
    virtual const Label& LabelAt(int i) const = 0;
    // Whether lines were drawn that found no room and are not here.
    virtual bool Overflowed() const = 0;

protected:
    TPathRecord() = default;
    TPathRecord(const TPathRecord&) = default;
    TPathRecord& operator=(const TPathRecord&) = default;
    ~TPathRecord() = default;
};
