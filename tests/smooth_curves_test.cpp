// Smooth curves: every chord drawn lies within a quarter pixel of the true image of its edge, for
// random boxes and views in every projection, and a view that would need endless samples stays
// within the bound.
#include <cmath>
#include <random>
#include <string>

#include "engine_fixture.h"
#include "projection_reference.h"

namespace {

class SmoothCurvesTest : public ViewWindowTest {
protected:
    // The largest distance of a point of a drawn red chord, inside the picture, from the dense
    // true image of the box's edges.
    long double LargestStray(const TBox& box, TProjection projection) {
        const ReferenceProjection reference(view, projection);
        std::vector<ReferencePoint> image;
        for (const auto& edge : kEdges) {
            const std::vector<ReferencePoint> dense =
                reference.DenseSegment(box.vertex[edge[0]], box.vertex[edge[1]], 500, 500, 0.5L);
            image.insert(image.end(), dense.begin(), dense.end());
        }
        const NearestCurve nearest(image, 0.5L, 500, 500, 8);
        long double largest = 0;
        for (int k = 0; k < view.Drawn.PathCount(); ++k) {
            const TDrawnPaths::Path& path = view.Drawn.PathAt(k);
            for (int i = 1; i < path.count; ++i) {
                const TPoint2D& a = view.Drawn.PointAt(path.first + i - 1);
                const TPoint2D& b = view.Drawn.PointAt(path.first + i);
                for (int s = 0; s <= 16; ++s) {
                    const long double x = a.x + (b.x - a.x) * s / 16.0L;
                    const long double y = a.y + (b.y - a.y) * s / 16.0L;
                    if (x < 0 || x > 500 || y < 0 || y > 500)
                        continue;
                    largest = std::max(largest, nearest.Distance(x, y));
                }
            }
        }
        return largest;
    }
};

TEST_F(SmoothCurvesTest, EveryChordLiesWithinAQuarterPixelOfTheCurve) {
    std::mt19937 random(20261215);
    std::uniform_real_distribution<double> coordinate(-5, 5), angle(-180, 180), distance(1.5, 15),
        window(2, 12);
    view.Smooth = true;
    for (const TProjection projection : kProjections) {
        view.Projection = projection;
        int chords = 0;
        for (int n = 0; n < 30; ++n) {
            TBox box;
            for (TPoint3D& v : box.vertex)
                v = {coordinate(random), coordinate(random), coordinate(random), 1};
            const double half = window(random), cx = coordinate(random) / 4,
                         cy = coordinate(random) / 4;
            view.SetWindow(cx - half, cx + half, cy - half, cy + half);
            view.SetViewpoint(view.Eye, angle(random), angle(random) / 2, distance(random));
            view.ClearImage(255, 255, 255);
            view.DrawBox(box, 255, 0, 0);
            for (int k = 0; k < view.Drawn.PathCount(); ++k)
                chords += view.Drawn.PathAt(k).count - 1;
            const long double stray = LargestStray(box, projection);
            ASSERT_LE(stray, 0.25L) << ProjectionName(projection) << ", case " << n;
        }
        EXPECT_GT(chords, 300) << ProjectionName(projection);
    }
    view.Smooth = false;
}

// A window zoomed far into a curved edge would need more samples than an edge may take: the
// drawing stays within the bound, records what it drew, and faults nowhere.
TEST_F(SmoothCurvesTest, AnEnormousZoomStaysWithinTheSampleBound) {
    view.Smooth = true;
    for (const TProjection projection : kProjections) {
        view.Projection = projection;
        view.SetWindow(1e-9, 2e-9, 1e-9, 2e-9);
        view.SetViewpoint(view.Eye, 20, 30, 3);
        view.ClearImage(255, 255, 255);
        TBox box = InitialBox();
        ASSERT_NO_THROW(view.DrawBox(box, 255, 0, 0)) << ProjectionName(projection);
        int points = 0;
        for (int k = 0; k < view.Drawn.PathCount(); ++k)
            points += view.Drawn.PathAt(k).count;
        EXPECT_LE(points, 12 * TCurveTracer::kMaxSamples) << ProjectionName(projection);
    }
    view.Smooth = false;
}

} // namespace
