// Grids: where their lines lie, and that each line is drawn exactly as a box's edge along it
// would be, in every projection, through breaks, and straight where the projection keeps lines
// straight.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "grid_lines.h"

namespace {

struct Line {
    TPoint3D from, to;
};

std::vector<Line> LinesOf(const TGrid& grid) {
    std::vector<Line> lines(static_cast<std::size_t>(GridLineCount(grid)));
    for (int i = 0; i < GridLineCount(grid); ++i)
        GridLine(grid, i, lines[static_cast<std::size_t>(i)].from,
                 lines[static_cast<std::size_t>(i)].to);
    return lines;
}

bool Same(const TPoint3D& a, const TPoint3D& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

TEST(GridLinesTest, LinesLieOnTheSquareCentredOnTheNormal) {
    struct Case {
        TGrid grid;
        std::vector<Line> lines;
    };
    const Case cases[] = {
        {{TGridPlane::XY, -2.5, 1, 3},
         {{{-1, -1, -2.5, 1}, {1, -1, -2.5, 1}},
          {{-1, 0, -2.5, 1}, {1, 0, -2.5, 1}},
          {{-1, 1, -2.5, 1}, {1, 1, -2.5, 1}},
          {{-1, -1, -2.5, 1}, {-1, 1, -2.5, 1}},
          {{0, -1, -2.5, 1}, {0, 1, -2.5, 1}},
          {{1, -1, -2.5, 1}, {1, 1, -2.5, 1}}}},
        {{TGridPlane::YZ, 4, 2, 2},
         {{{4, -1, -1, 1}, {4, 1, -1, 1}},
          {{4, -1, 1, 1}, {4, 1, 1, 1}},
          {{4, -1, -1, 1}, {4, -1, 1, 1}},
          {{4, 1, -1, 1}, {4, 1, 1, 1}}}},
        {{TGridPlane::XZ, -3, 0.5, 1},
         {{{0, -3, 0, 1}, {0, -3, 0, 1}}, {{0, -3, 0, 1}, {0, -3, 0, 1}}}},
        {{TGridPlane::XY, 0, 1, 0}, {}},
        {{TGridPlane::XY, 0, 1, -4}, {}},
    };
    for (const Case& c : cases) {
        const std::vector<Line> lines = LinesOf(c.grid);
        ASSERT_EQ(lines.size(), c.lines.size()) << c.grid.count;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_TRUE(Same(lines[i].from, c.lines[i].from)) << c.grid.count << ", line " << i;
            EXPECT_TRUE(Same(lines[i].to, c.lines[i].to)) << c.grid.count << ", line " << i;
        }
    }
}

// Opposite lines mirror each other exactly, whatever the spacing rounds to.
TEST(GridLinesTest, OppositeLinesMirrorExactly) {
    for (const double spacing : {0.1, 1.0 / 3, 7.77e-3, 12345.678}) {
        for (const int count : {2, 7, 20, 101}) {
            const TGrid grid{TGridPlane::XY, 1, spacing, count};
            const std::vector<Line> lines = LinesOf(grid);
            for (int k = 0; k < count; ++k) {
                const Line& a = lines[static_cast<std::size_t>(k)];
                const Line& b = lines[static_cast<std::size_t>(count - 1 - k)];
                ASSERT_EQ(a.from.y, -b.from.y) << spacing << ", " << count << ", " << k;
                ASSERT_EQ(a.from.x, -a.to.x) << spacing << ", " << count << ", " << k;
            }
        }
    }
}

class GridDrawingTest : public ViewWindowTest {
protected:
    void TearDown() override {
        view.Projection = TProjection::Orthographic;
        view.Smooth = false;
    }
    // A box whose edges run from p to q, from q to p, or stay on one of them.
    static TBox BoxOfOneSegment(const TPoint3D& p, const TPoint3D& q) {
        TBox box;
        for (int i = 0; i < 8; ++i)
            box.vertex[i] = i % 2 == 0 ? p : q;
        return box;
    }
    using Path = std::vector<std::pair<double, double>>;
    std::set<Path> Paths() const {
        std::set<Path> paths;
        for (int k = 0; k < view.Drawn.PathCount(); ++k) {
            const TDrawnPaths::Path& path = view.Drawn.PathAt(k);
            Path points;
            for (int i = 0; i < path.count; ++i) {
                const TPoint2D& p = view.Drawn.PointAt(path.first + i);
                points.emplace_back(p.x, p.y);
            }
            paths.insert(points);
        }
        return paths;
    }
    std::set<std::pair<int, int>> Marked() {
        std::set<std::pair<int, int>> marked;
        for (int y = 0; y < 500; ++y)
            for (int x = 0; x < 500; ++x)
                if (!IsWhite(x, y))
                    marked.insert({x, y});
        return marked;
    }
};

// A floor grid and a wall grid by the start-up box, in every projection with either sampling:
// every line of the grid is drawn exactly as a box's edge from its first end to its last, point
// for point and pixel for pixel.
TEST_F(GridDrawingTest, AGridDrawsItsLinesAsEdgesWouldBe) {
    const TGrid floor{TGridPlane::XY, -2.5, 1, 11};
    const TGrid wall{TGridPlane::YZ, -3, 0.75, 6};
    for (const TProjection projection : kProjections) {
        for (const bool smooth : {false, true}) {
            for (const TGrid& grid : {floor, wall}) {
                const std::string label = std::string(ProjectionName(projection)) +
                                          (smooth ? ", smooth" : ", 21 samples") + ", " +
                                          std::to_string(grid.count);
                SetInitialView();
                view.Projection = projection;
                view.Smooth = smooth;
                view.ClearImage(255, 255, 255);
                ASSERT_NO_THROW(view.DrawGrid(grid, 192, 192, 192)) << label;
                const std::set<Path> lines = Paths();
                const std::set<std::pair<int, int>> pixels = Marked();
                EXPECT_GT(lines.size(), 5u) << label;
                EXPECT_GT(pixels.size(), 500u) << label;
                view.ClearImage(255, 255, 255);
                for (const Line& line : LinesOf(grid))
                    view.DrawBox(BoxOfOneSegment(line.from, line.to), 192, 192, 192);
                const std::set<Path> edges = Paths();
                for (const Path& path : lines)
                    EXPECT_TRUE(edges.count(path))
                        << label << ": a path from " << path[0].first << ", " << path[0].second;
                const std::set<std::pair<int, int>> boxes = Marked();
                EXPECT_TRUE(std::includes(boxes.begin(), boxes.end(), pixels.begin(), pixels.end()))
                    << label;
            }
        }
    }
}

// With 21 samples in the default projection a grid's pixels are, byte for byte, those of its
// segments drawn one by one.
TEST_F(GridDrawingTest, ThePlainPictureDrawsTheSegments) {
    const TGrid floor{TGridPlane::XY, -2.5, 1, 11};
    SetInitialView();
    view.DrawGrid(floor, 192, 192, 192);
    const std::set<std::pair<int, int>> pixels = Marked();
    view.ClearImage(255, 255, 255);
    for (const Line& line : LinesOf(floor))
        view.DrawSegment(line.from, line.to, 192, 192, 192);
    EXPECT_EQ(pixels, Marked());
    EXPECT_GT(pixels.size(), 1000u);
}

// In linear perspective every line of a grid is drawn straight: its recorded points lie on the
// line through its ends. From inside a room whose floor grid runs behind the eye, and from above.
TEST_F(GridDrawingTest, LinearPerspectiveDrawsGridLinesStraight) {
    struct ViewCase {
        double alfa, beta, distance;
    };
    const TGrid floor{TGridPlane::XY, -1.5, 0.5, 41};
    for (const ViewCase v : {ViewCase{30, 0, 3}, ViewCase{20, 60, 9}}) {
        for (const bool smooth : {false, true}) {
            view.SetWindow(-3, 3, -3, 3);
            view.SetViewpoint(view.Eye, v.alfa, v.beta, v.distance);
            view.Projection = TProjection::Rectilinear;
            view.Smooth = smooth;
            view.ClearImage(255, 255, 255);
            ASSERT_NO_THROW(view.DrawGrid(floor, 0, 0, 255));
            ASSERT_GT(view.Drawn.PathCount(), 40);
            for (int k = 0; k < view.Drawn.PathCount(); ++k) {
                const TDrawnPaths::Path& path = view.Drawn.PathAt(k);
                const TPoint2D& a = view.Drawn.PointAt(path.first);
                const TPoint2D& b = view.Drawn.PointAt(path.first + path.count - 1);
                const double length = std::hypot(b.x - a.x, b.y - a.y);
                for (int i = 1; i + 1 < path.count; ++i) {
                    const TPoint2D& p = view.Drawn.PointAt(path.first + i);
                    const double off =
                        std::abs((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / length;
                    ASSERT_LT(off, 1e-6 * (1 + length))
                        << "view " << v.alfa << ", path " << k << ", point " << i;
                }
            }
        }
    }
}

} // namespace
