#pragma once
// The lines a picture shows, kept as the engine draws them: polylines through the samples in
// picture coordinates before rounding, small circles and the labels beside them, so that they can
// be written out as vectors. Fixed storage: recording never allocates, and what does not fit is
// left out, never written past, and said to be.

#include <cstdint>
#include <memory>

#include "geometry_types.h"

class TDrawnPaths {
public:
    // Room for about 1,300 boxes of 21 samples an edge, or a grid of 1,000 lines each way with
    // boxes around it; 4 MB, taken once when the record is made.
    static constexpr int kMaxPoints = 262144;
    static constexpr int kMaxPaths = 16384;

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
    static constexpr int kMaxCircles = 64;

    // A name written beside a point of the picture. The engine has no font: it says where the
    // text goes, and whoever paints it measures it. The text lies on the side of the anchor that
    // sideX and sideY give (-1 left of it or above, 0 centred on it, 1 right of it or below),
    // `gap` pixels from it, in letters `size` pixels high (the font's pixel size).
    struct Label {
        static constexpr int kMaxText = 11; // bytes of UTF-8, without the closing zero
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
    static constexpr int kMaxLabels = 64;

    TDrawnPaths();
    // A copy holds the same record in storage of its own.
    TDrawnPaths(const TDrawnPaths& other);
    TDrawnPaths& operator=(const TDrawnPaths& other);

    // Forgets every path, circle and label; what follows belongs to box 0.
    void Clear() {
        pathCount_ = 0;
        pointCount_ = 0;
        full_ = false;
        overflowed_ = false;
        circleCount_ = 0;
        labelCount_ = 0;
        shape_ = 0;
    }
    // The box, grid or guides that the paths begun from now on belong to.
    void SetShape(int shape) { shape_ = shape; }
    // Whether anything drawn since Clear found no room and was left out.
    bool Overflowed() const { return overflowed_; }
    // Forgets the labels only.
    void ClearLabels() { labelCount_ = 0; }
    // Starts a new path at (x, y): picture column and row, pixel (c, r) at (c, r).
    void Begin(double x, double y, std::uint32_t color);
    // Extends the current path to (x, y).
    void Add(double x, double y);

    // Records a circle centred at (x, y); left out when the record holds kMaxCircles already.
    void AddCircle(double x, double y, double radius, std::uint32_t color);

    // Records a label, its text cut to Label::kMaxText bytes; left out when the record holds
    // kMaxLabels already.
    void AddLabel(const char* text, double x, double y, int sideX, int sideY, double gap,
                  double size, std::uint32_t color);

    int PathCount() const { return pathCount_; }
    const Path& PathAt(int i) const { return paths_[i]; }
    const TPoint2D& PointAt(int i) const { return points_[i]; }
    int CircleCount() const { return circleCount_; }
    const Circle& CircleAt(int i) const { return circles_[i]; }
    int LabelCount() const { return labelCount_; }
    const Label& LabelAt(int i) const { return labels_[i]; }

private:
    std::unique_ptr<Path[]> paths_;
    std::unique_ptr<TPoint2D[]> points_;
    int pathCount_ = 0;
    int pointCount_ = 0;
    bool full_ = false; // the current path found no room; its further points are dropped
    bool overflowed_ = false;
    int shape_ = 0;
    Circle circles_[kMaxCircles];
    int circleCount_ = 0;
    Label labels_[kMaxLabels];
    int labelCount_ = 0;
};
