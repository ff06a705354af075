// Smooth curves: every chord drawn lies within a quarter pixel of the true image of its edge, and
// every part of that image inside the picture is drawn, for random boxes, views and windows in
// every projection; a view that would need endless samples stays within the bound.
#include <cmath>
#include <random>
#include <string>

#include "engine_fixture.h"
#include "projection_reference.h"

namespace {

class SmoothCurvesTest : public ViewWindowTest {
protected:
    // The dense true image of the box's edges.
    std::vector<ReferencePoint> TrueImage(const TBox& box, TProjection projection) {
        return ReferenceProjection(view, projection).DenseBox(box);
    }

    // The largest distance of a point of a drawn red chord, inside the picture, from the image.
    long double LargestStray(const std::vector<ReferencePoint>& image) {
        return ::LargestStray(view.Drawn, NearestCurve(image, 0.5L, 500, 500, 8), 500, 500);
    }

    // A point of the image inside the picture with no red pixel next to it, if any.
    const ReferencePoint* Uncovered(const std::vector<ReferencePoint>& image) {
        for (const ReferencePoint& r : image) {
            if (r.x < 2 || r.x > 497 || r.y < 2 || r.y > 497)
                continue;
            const int cx = static_cast<int>(std::lround(r.x));
            const int cy = static_cast<int>(std::lround(r.y));
            bool covered = false;
            for (int y = cy - 1; y <= cy + 1 && !covered; ++y)
                for (int x = cx - 1; x <= cx + 1 && !covered; ++x)
                    covered = IsRed({x, y});
            if (!covered)
                return &r;
        }
        return nullptr;
    }
};

TEST_F(SmoothCurvesTest, EveryChordLiesWithinAQuarterPixelOfTheCurve) {
    std::mt19937 random(20261215);
    std::uniform_real_distribution<double> coordinate(-5, 5), angle(-180, 180), distance(1.5, 15),
        window(1, 12);
    view.Smooth = true;
    for (const TProjection projection : kProjections) {
        view.Projection = projection;
        int chords = 0;
        for (int n = 0; n < 40; ++n) {
            TBox box;
            for (TPoint3D& v : box.vertex)
                v = {coordinate(random), coordinate(random), coordinate(random), 1};
            // Half the windows hold the centre of the view, half look beside it.
            const double spread = n % 2 == 0 ? 0.2 : 3;
            const double half = window(random), cx = coordinate(random) * spread,
                         cy = coordinate(random) * spread;
            view.SetWindow(cx - half, cx + half, cy - half, cy + half);
            // Every fifth eye inside the unit sphere, where the radius is negative.
            const double d = n % 5 == 4 ? distance(random) / 20 : distance(random);
            view.SetViewpoint(view.Eye, angle(random), angle(random) / 2, d);
            view.ClearImage(255, 255, 255);
            view.DrawBox(box, 255, 0, 0);
            for (int k = 0; k < view.Drawn.PathCount(); ++k)
                chords += view.Drawn.PathAt(k).count - 1;
            const std::string label =
                std::string(ProjectionName(projection)) + ", case " + std::to_string(n);
            const std::vector<ReferencePoint> image = TrueImage(box, projection);
            ASSERT_LE(LargestStray(image), 0.25L) << label;
            const ReferencePoint* missed = Uncovered(image);
            ASSERT_EQ(missed, nullptr)
                << label << ": nothing drawn near " << static_cast<double>(missed->x) << ", "
                << static_cast<double>(missed->y);
        }
        EXPECT_GT(chords, 300) << ProjectionName(projection);
    }
    view.Smooth = false;
}

// A window zoomed far into the image of an edge that runs round the centre: the edge would need
// millions of samples were the parts outside the window not culled. What the window shows is
// drawn as accurately as ever, and nothing faults.
TEST_F(SmoothCurvesTest, AnEnormousZoomOnACurvedEdge) {
    view.Smooth = true;
    for (const TProjection projection : kProjections) {
        if (projection == TProjection::Rectilinear)
            continue; // the edge lies in the eye's plane, which linear perspective never shows
        view.Projection = projection;
        view.SetWindow(-10, 10, -10, 10);
        view.SetViewpoint(view.Eye, 0, 0, 9);
        // From (9, -100, 1) to (9, 100, 1): in the eye's plane, half a turn round the view. Its
        // top, straight up from the eye, is a pole of the cylindrical projections, with no
        // image: they zoom in beside it, at a point the true image's first samples hold.
        const TPoint3D from{9, -100, 1, 1}, to{9, 100, 1, 1};
        TPoint2D top;
        ASSERT_TRUE(view.PicturePoint({9, IsCylindrical(projection) ? 0.78125 : 0.0, 1, 1}, top));
        view.SetWindow(top.x - 1e-6, top.x + 1e-6, top.y - 1e-6, top.y + 1e-6);
        TBox box;
        for (int i = 0; i < 8; ++i)
            box.vertex[i] = i % 2 == 0 ? from : to;
        view.ClearImage(255, 255, 255);
        ASSERT_NO_THROW(view.DrawBox(box, 255, 0, 0)) << ProjectionName(projection);
        const std::vector<ReferencePoint> image = TrueImage(box, projection);
        ASSERT_FALSE(image.empty());
        EXPECT_LE(LargestStray(image), 0.25L) << ProjectionName(projection);
        EXPECT_EQ(Uncovered(image), nullptr) << ProjectionName(projection);
    }
    view.Smooth = false;
}

} // namespace
