// The horizontal angle of view: known widths in every projection, the limits where a projection
// runs out of directions, odd windows, and agreement with where the mapping places the
// directions at the edges.
#include <cmath>
#include <limits>

#include "angle_of_view.h"
#include "engine_fixture.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(AngleOfViewTest, KnownWindowsGiveKnownAngles) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    using P = TProjection;
    struct Row {
        P projection;
        double radius, x1, x2, paniniD;
        double degrees;
    };
    const Row table[] = {
        // Half-width R: sin, 2 sin(t/2), t, 2 tan(t/2) and tan t at the edge.
        {P::Orthographic, 8, -8, 8, 1, 180},
        {P::Orthographic, 8, -4, 4, 1, 60},
        {P::Equisolid, 8, -8, 8, 1, 4 * std::asin(0.5) * 180 / kPi},
        {P::Equidistant, 8, -8, 8, 1, 2 * 180 / kPi},
        {P::Stereographic, 8, -16, 16, 1, 180},
        {P::Rectilinear, 8, -8, 8, 1, 90},
        // The cylindrical family: width over R, whatever the window's place.
        {P::Cylindrical, 8, -8 * kPi / 2, 8 * kPi / 2, 1, 180},
        {P::Equirectangular, 8, -8 * kPi, 8 * kPi, 1, 360},
        {P::Mercator, 8, 0, 8 * kPi / 3, 1, 60},
        {P::Equirectangular, 1, 10, 10 + kPi / 2, 1, 90},
        // Panini: d = 0 is rectilinear, d = 1 is 2 atan(x / 2R) per side.
        {P::Panini, 8, -8, 8, 0, 90},
        {P::Panini, 8, -16, 16, 1, 180},
        {P::Panini, 8, -8, 8, 1, 4 * std::atan(0.5) * 180 / kPi},
        // d = 1/2 at lambda = 120 degrees: x = R (3/2) sin 120 / (1/2 - 1/2), no image; at
        // 90 degrees: x = R (3/2) / (1/2) = 3R.
        {P::Panini, 8, -24, 24, 0.5, 180},
        // Past the widest image a projection has on the level: all it can show.
        {P::Orthographic, 8, -9, 9, 1, 180},
        {P::Equisolid, 8, -17, 17, 1, 360},
        {P::Equidistant, 8, -30, 30, 1, 360},
        {P::Cylindrical, 8, -100, 100, 1, 360},
        {P::Stereographic, 8, -kInf, kInf, 1, 360},
        {P::Rectilinear, 8, -kInf, kInf, 1, 180},
        {P::Panini, 8, -kInf, kInf, 0.5, 2 * (90 + 30)},
        // d = 2 places 90 degrees at x = 3R / 2 and turns back at cos lambda = -1/2, at
        // x = R sqrt 3: wider, the whole level is in the picture.
        {P::Panini, 1, -1.5, 1.5, 2, 180},
        {P::Panini, 1, -1.8, 1.8, 2, 360},
        // A flipped window, a mirrored sphere and a sphere of radius 0.
        {P::Rectilinear, 8, 8, -8, 1, 90},
        {P::Rectilinear, -8, -8, 8, 1, 90},
        {P::Equirectangular, 0, -1, 1, 1, 360},
        {P::Orthographic, 0, 0, 0, 1, 0},
        // Edges at the ends of double: no overflow.
        {P::Equidistant, 1e-300, -1e308, 1e308, 1, 360},
        // A negative or undefined d counts as 0.
        {P::Panini, 8, -8, 8, -3, 90},
        {P::Panini, 8, -8, 8, std::numeric_limits<double>::quiet_NaN(), 90},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(std::string(ProjectionName(row.projection)) + " R " +
                     std::to_string(row.radius) + " x " + std::to_string(row.x1) + " to " +
                     std::to_string(row.x2) + " d " + std::to_string(row.paniniD));
        platform::ClearFaults();
        EXPECT_NEAR(HorizontalAngleOfView(row.projection, row.radius, row.x1, row.x2, row.paniniD),
                    row.degrees, 2e-4);
        EXPECT_FALSE(FaultFlagsPending());
    }
}

TEST(AngleOfViewTest, WindowsWithoutAWidthHaveNoAngle) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    const double windows[][2] = {{kInf, kInf}, {-kInf, -kInf}, {kNaN, 1}, {0, kNaN}};
    for (const TProjection projection : kProjections)
        for (const auto& window : windows) {
            platform::ClearFaults();
            EXPECT_TRUE(std::isnan(HorizontalAngleOfView(projection, 8, window[0], window[1])))
                << ProjectionName(projection) << " " << window[0] << " " << window[1];
            EXPECT_FALSE(FaultFlagsPending());
        }
}

class AngleOfViewMappingTest : public ViewWindowTest {};

// The direction at half the angle, right of the view on its level, lands on the window's right
// edge as the mapping places it: the angle and the projections agree.
TEST_F(AngleOfViewMappingTest, TheEdgeDirectionsLandOnTheEdges) {
    // A level view along the x axis from distance 9 (R = 8): right is y, forward is -x.
    view.SetWindow(-4, 7, -7, 4);
    view.SetViewpoint(view.Eye, 0, 0, 9);
    const double halfWidths[] = {0.5, 3, 8, 12, 20};
    const double paniniDs[] = {0, 0.5, 1, 2};
    for (const TProjection projection : kProjections)
        for (const double d : paniniDs) {
            if (projection != TProjection::Panini && d != 1)
                continue;
            view.Projection = projection;
            view.PaniniD = d;
            for (const double halfWidth : halfWidths) {
                const double degrees =
                    HorizontalAngleOfView(projection, 8, -halfWidth, halfWidth, d);
                SCOPED_TRACE(std::string(ProjectionName(projection)) + " d " + std::to_string(d) +
                             " half-width " + std::to_string(halfWidth) + ": " +
                             std::to_string(degrees) + " degrees");
                ASSERT_GT(degrees, 0);
                const double lambda = degrees / 2 * kPi / 180;
                TPoint2D q;
                const bool placed =
                    view.PicturePoint({9 - 3 * std::cos(lambda), 3 * std::sin(lambda), 0, 1}, q);
                if (degrees >= 360 - 1e-9 ||
                    (projection == TProjection::Orthographic && degrees >= 180 - 1e-9)) {
                    // The whole level fits: its farthest image lies within the half-width.
                    EXPECT_TRUE(!placed || std::abs(q.x) <= halfWidth + 1e-9);
                    continue;
                }
                ASSERT_TRUE(placed);
                EXPECT_NEAR(q.x, halfWidth, 1e-9 * halfWidth);
                EXPECT_NEAR(q.y, 0, 1e-9);
            }
        }
}

} // namespace
