#include "drawn_paths.h"

void TDrawnPaths::Begin(double x, double y, std::uint32_t color) {
    full_ = pathCount_ == kMaxPaths || pointCount_ == kMaxPoints;
    if (full_)
        return;
    paths_[pathCount_++] = Path{pointCount_, 0, color};
    Add(x, y);
}

void TDrawnPaths::Add(double x, double y) {
    if (full_ || pathCount_ == 0)
        return;
    if (pointCount_ == kMaxPoints) {
        full_ = true;
        return;
    }
    points_[pointCount_++] = TPoint2D{x, y};
    ++paths_[pathCount_ - 1].count;
}

void TDrawnPaths::AddCircle(double x, double y, double radius, std::uint32_t color) {
    if (circleCount_ < kMaxCircles)
        circles_[circleCount_++] = Circle{x, y, radius, color};
}
