/*
 * Presents what the record has handed over and what it still holds as one sequence. An index below
 * the number of stored paths or points reads the stored copy; a higher one goes to the record,
 * less that number.
 */
#include "whole_drawing.h"

TWholeDrawing::TWholeDrawing(TDrawnPaths& record) : record_(record) {
    record_.SetSink(this);
}

TWholeDrawing::~TWholeDrawing() {
    record_.SetSink(nullptr);
}

TPathRecord::Path TWholeDrawing::PathAt(int i) const {
    const int handed = static_cast<int>(paths_.size());
    if (i < handed)
        return paths_[static_cast<std::size_t>(i)];
    // The record's own paths count their points from its start, which follows ours.
    Path path = record_.PathAt(i - handed);
    path.first += static_cast<int>(points_.size());
    return path;
}

TPoint2D TWholeDrawing::PointAt(int i) const {
    const int handed = static_cast<int>(points_.size());
    return i < handed ? points_[static_cast<std::size_t>(i)] : record_.PointAt(i - handed);
}

void TWholeDrawing::TakePaths(const TDrawnPaths& record) {
    // Read before any point is appended: with 100 points stored, a path that begins at the
    // record's point 5 now begins at 105.
    const int offset = static_cast<int>(points_.size());
    for (int p = 0; p < record.PathCount(); ++p) {
        Path path = record.PathAt(p);
        path.first += offset;
        paths_.push_back(path);
    }
    for (int i = 0; i < record.PointCount(); ++i)
        points_.push_back(record.PointAt(i));
}

void TWholeDrawing::Restart() {
    paths_.clear();
    points_.clear();
}
