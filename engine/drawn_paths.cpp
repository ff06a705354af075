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

void TDrawnPaths::AddLabel(const char* text, double x, double y, int sideX, int sideY, double gap,
                           double size, std::uint32_t color) {
    if (labelCount_ == kMaxLabels)
        return;
    Label& label = labels_[labelCount_++];
    int n = 0;
    for (; n < Label::kMaxText && text[n] != 0; ++n)
        label.text[n] = text[n];
    label.text[n] = 0;
    label.x = x;
    label.y = y;
    label.gap = gap;
    label.size = size;
    label.sideX = static_cast<std::int8_t>(sideX < 0 ? -1 : sideX > 0 ? 1 : 0);
    label.sideY = static_cast<std::int8_t>(sideY < 0 ? -1 : sideY > 0 ? 1 : 0);
    label.color = color;
}
