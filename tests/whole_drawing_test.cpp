// The drawing's record and a whole drawing gathered from it: without a sink the record keeps what
// fits and says it left lines out; with one, every path and point reaches the whole drawing in
// order, a path that overflows going on from its last point, and a cleared record starts it anew.
#include <gtest/gtest.h>
#include <vector>

#include "whole_drawing.h"

namespace {

// The long path's shape: a grid's, apart from the short paths' boxes.
constexpr int kLongShape = TPathRecord::GridShape(3);

// Records one path of `longPoints` points, then `shortPaths` paths of 3 points, each in a box of
// its own.
void Record(TDrawnPaths& record, int longPoints, int shortPaths) {
    record.SetShape(kLongShape);
    record.Begin(0, 0, 0x0000ff);
    for (int i = 1; i < longPoints; ++i)
        record.Add(i, -i);
    for (int p = 0; p < shortPaths; ++p) {
        record.SetShape(p);
        record.Begin(p, 0, static_cast<std::uint32_t>(p));
        record.Add(p, 1);
        record.Add(p, 2);
    }
}

// The points of a record's paths of this shape, end to end, a point where a path goes on from
// the last one's end counted once.
std::vector<TPoint2D> PointsOfShape(const TPathRecord& record, int shape) {
    std::vector<TPoint2D> points;
    for (int p = 0; p < record.PathCount(); ++p) {
        const TPathRecord::Path path = record.PathAt(p);
        if (path.shape != shape)
            continue;
        for (int i = 0; i < path.count; ++i) {
            const TPoint2D point = record.PointAt(path.first + i);
            if (i == 0 && !points.empty() && points.back().x == point.x &&
                points.back().y == point.y)
                continue;
            points.push_back(point);
        }
    }
    return points;
}

} // namespace

TEST(WholeDrawingTest, GathersEveryPathAndPointInOrder) {
    const int longPoints = TDrawnPaths::kMaxPoints + 1000;
    const int shortPaths = TDrawnPaths::kMaxPaths + 50;
    auto record = std::make_unique<TDrawnPaths>();
    {
        const TWholeDrawing whole(*record);
        Record(*record, longPoints, shortPaths);
        EXPECT_FALSE(whole.Overflowed());
        const std::vector<TPoint2D> along = PointsOfShape(whole, kLongShape);
        ASSERT_EQ(along.size(), static_cast<std::size_t>(longPoints));
        for (int i = 0; i < longPoints; ++i)
            ASSERT_TRUE(along[i].x == i && along[i].y == -i) << i;
        int shorts = 0;
        for (int p = 0; p < whole.PathCount(); ++p) {
            const TPathRecord::Path path = whole.PathAt(p);
            if (path.shape == kLongShape) {
                EXPECT_EQ(path.color, 0x0000ffu);
                continue;
            }
            ASSERT_EQ(path.shape, shorts);
            EXPECT_EQ(path.color, static_cast<std::uint32_t>(shorts));
            ASSERT_EQ(path.count, 3);
            EXPECT_EQ(whole.PointAt(path.first + 2).y, 2);
            EXPECT_EQ(whole.PointAt(path.first).x, shorts);
            ++shorts;
        }
        EXPECT_EQ(shorts, shortPaths);

        // A new drawing starts the whole drawing anew.
        record->Clear();
        Record(*record, 5, 2);
        EXPECT_EQ(whole.PathCount(), 3);
        EXPECT_EQ(PointsOfShape(whole, kLongShape).size(), 5u);
    }
    // Gathered no more: the record keeps what fits, and says so.
    record->Clear();
    Record(*record, longPoints, 10);
    EXPECT_TRUE(record->Overflowed());
    EXPECT_EQ(record->PointCount(), TDrawnPaths::kMaxPoints);
    EXPECT_EQ(PointsOfShape(*record, kLongShape).size(),
              static_cast<std::size_t>(TDrawnPaths::kMaxPoints));
}
