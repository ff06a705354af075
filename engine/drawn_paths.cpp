/*
 * Stores polylines as runs in one shared point array, along with circles and labels, all within
 * fixed capacities. Begin opens a path and Add extends the latest one. When paths or points run
 * out, a sink, if set, takes what is stored and the arrays are reused; without one, further points
 * are dropped and overflowed_ is set.
 */
#include "drawn_paths.h"

#include <algorithm>

TDrawnPaths::TDrawnPaths()
    : paths_(std::make_unique<Path[]>(kMaxPaths)),
      points_(std::make_unique<TPoint2D[]>(kMaxPoints)) {}

TDrawnPaths::TDrawnPaths(const TDrawnPaths& other) : TDrawnPaths() {
    *this = other;
}

TDrawnPaths& TDrawnPaths::operator=(const TDrawnPaths& other) {
    if (this == &other)
        return *this;
    // Only the used entries are copied; both objects have arrays of equal capacity, so they fit
    // without a new allocation. The target's sink_ is left as it is.
    std::copy(other.paths_.get(), other.paths_.get() + other.pathCount_, paths_.get());
    std::copy(other.points_.get(), other.points_.get() + other.pointCount_, points_.get());
    pathCount_ = other.pathCount_;
    pointCount_ = other.pointCount_;
    full_ = other.full_;
    overflowed_ = other.overflowed_;
    shape_ = other.shape_;
    std::copy(other.circles_, other.circles_ + other.circleCount_, circles_);
    circleCount_ = other.circleCount_;
    std::copy(other.labels_, other.labels_ + other.labelCount_, labels_);
    labelCount_ = other.labelCount_;
    return *this;
}

void TDrawnPaths::Begin(double x, double y, std::uint32_t color) {
    if (sink_ && (pathCount_ == kMaxPaths || pointCount_ == kMaxPoints))
        HandOver();
    full_ = pathCount_ == kMaxPaths || pointCount_ == kMaxPoints;
    if (full_) {
        overflowed_ = true;
        return;
    }
    // The count starts at 0 because Add stores the first point and raises it to 1.
    paths_[pathCount_++] = Path{pointCount_, 0, color, shape_};
    Add(x, y);
}

void TDrawnPaths::Add(double x, double y) {
    if (full_ || pathCount_ == 0)
        return;
    if (pointCount_ == kMaxPoints) {
        if (!sink_) {
            full_ = true;
            overflowed_ = true;
            return;
        }
        // The path goes on in the next part from its last point: handed over, it loses no piece.
        const Path current = paths_[pathCount_ - 1];
        // Both copies are taken before HandOver, which resets the counts these indices depend on.
        // If C filled the last slot of a path A, B, C, adding D leaves the next part holding C, D.
        const TPoint2D last = points_[pointCount_ - 1];
        HandOver();
        paths_[pathCount_++] = Path{0, 1, current.color, current.shape};
        points_[pointCount_++] = last;
    }
    points_[pointCount_++] = TPoint2D{x, y};
    ++paths_[pathCount_ - 1].count;
}

void TDrawnPaths::HandOver() {
    // The counts are reset only after the sink returns, so it sees the full contents; later points
    // overwrite them. Circles and labels stay.
    sink_->TakePaths(*this);
    pathCount_ = 0;
    pointCount_ = 0;
}

void TDrawnPaths::AddCircle(double x, double y, double radius, std::uint32_t color) {
    if (circleCount_ < kMaxCircles)
        circles_[circleCount_++] = Circle{x, y, radius, color};
    else
        overflowed_ = true;
}

void TDrawnPaths::AddLabel(const char* text, double x, double y, int sideX, int sideY, double gap,
                           double size, std::uint32_t color) {
    if (labelCount_ == kMaxLabels) {
        overflowed_ = true;
        return;
    }
    Label& label = labels_[labelCount_++];
    // Longer text is cut to kMaxText characters, and the terminator then goes at index kMaxText.
    int n = 0;
    for (; n < Label::kMaxText && text[n] != 0; ++n)
        label.text[n] = text[n];
    label.text[n] = 0;
    label.x = x;
    label.y = y;
    label.gap = gap;
    label.size = size;
    // Only the sign is kept, so -7 becomes -1 and the narrowing cast cannot lose anything.
    label.sideX = static_cast<std::int8_t>(sideX < 0 ? -1 : sideX > 0 ? 1 : 0);
    label.sideY = static_cast<std::int8_t>(sideY < 0 ? -1 : sideY > 0 ? 1 : 0);
    label.color = color;
}
