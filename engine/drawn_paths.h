#pragma once
// The lines a picture shows, kept as the engine draws them: polylines through the samples in
// picture coordinates before rounding, and small circles, so that they can be written out as
// vectors. Fixed storage: recording never allocates, and what does not fit is left out, never
// written past.

#include <cstdint>

#include "geometry_types.h"

class TDrawnPaths {
public:
    // Room for the 12 edges at the most samples an edge may have, and for lines drawn beside
    // them.
    static constexpr int kMaxPoints = 16384;
    static constexpr int kMaxPaths = 1024;

    struct Path {
        int first = 0;           // index of its first point
        int count = 0;           // points in it; a path of fewer than 2 shows nothing
        std::uint32_t color = 0; // red + 256 * green + 65536 * blue
    };

    // A circle drawn as such (a small mark), in picture coordinates.
    struct Circle {
        double x = 0;
        double y = 0;
        double radius = 0;
        std::uint32_t color = 0;
    };
    static constexpr int kMaxCircles = 64;

    // Forgets every path and circle.
    void Clear() {
        pathCount_ = 0;
        pointCount_ = 0;
        full_ = false;
        circleCount_ = 0;
    }
    // Starts a new path at (x, y): picture column and row, pixel (c, r) at (c, r).
    void Begin(double x, double y, std::uint32_t color);
    // Extends the current path to (x, y).
    void Add(double x, double y);

    // Records a circle centred at (x, y); left out when the record holds kMaxCircles already.
    void AddCircle(double x, double y, double radius, std::uint32_t color);

    int PathCount() const { return pathCount_; }
    const Path& PathAt(int i) const { return paths_[i]; }
    const TPoint2D& PointAt(int i) const { return points_[i]; }
    int CircleCount() const { return circleCount_; }
    const Circle& CircleAt(int i) const { return circles_[i]; }

private:
    Path paths_[kMaxPaths];
    TPoint2D points_[kMaxPoints];
    int pathCount_ = 0;
    int pointCount_ = 0;
    bool full_ = false; // the current path found no room; its further points are dropped
    Circle circles_[kMaxCircles];
    int circleCount_ = 0;
};
