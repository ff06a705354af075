// The world window of the whole sphere: known extents in every projection and picture shape, and
// agreement with where the mapping places directions all round the eye.
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "engine_fixture.h"
#include "whole_sphere.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(WholeSphereTest, KnownProjectionsAndPicturesGiveKnownWindows) {
    using P = TProjection;
    struct Row {
        P projection;
        double radius;
        int width, height;
        std::optional<TWorldWindow> window;
    };
    const Row table[] = {
        // Equirectangular fills a 2:1 picture; other shapes leave room above or beside it.
        {P::Equirectangular, 8, 1000, 500, TWorldWindow{-8 * kPi, 8 * kPi, -4 * kPi, 4 * kPi}},
        {P::Equirectangular, 8, 500, 500, TWorldWindow{-8 * kPi, 8 * kPi, -8 * kPi, 8 * kPi}},
        {P::Equirectangular, 8, 2000, 500, TWorldWindow{-16 * kPi, 16 * kPi, -4 * kPi, 4 * kPi}},
        // The discs of the radially symmetric projections.
        {P::Orthographic, 8, 500, 500, TWorldWindow{-8, 8, -8, 8}},
        {P::Orthographic, 8, 600, 300, TWorldWindow{-16, 16, -8, 8}},
        {P::Orthographic, 8, 300, 600, TWorldWindow{-8, 8, -16, 16}},
        {P::Equisolid, 2, 500, 500, TWorldWindow{-4, 4, -4, 4}},
        {P::Equidistant, 1, 500, 500, TWorldWindow{-kPi, kPi, -kPi, kPi}},
        {P::Stereographic, 8, 500, 500, TWorldWindow{-16, 16, -16, 16}},
        // Unbounded at the poles: the whole turn across, the height from the picture.
        {P::Cylindrical, 8, 500, 250, TWorldWindow{-8 * kPi, 8 * kPi, -4 * kPi, 4 * kPi}},
        {P::Mercator, 8, 500, 1000, TWorldWindow{-8 * kPi, 8 * kPi, -16 * kPi, 16 * kPi}},
        // A mirrored sphere is as large.
        {P::Mercator, -8, 500, 500, TWorldWindow{-8 * kPi, 8 * kPi, -8 * kPi, 8 * kPi}},
        // No bounded image, no sphere, no picture, or edges past the range of double.
        {P::Rectilinear, 8, 500, 500, std::nullopt},
        {P::Panini, 8, 500, 500, std::nullopt},
        {P::Equirectangular, 0, 500, 500, std::nullopt},
        {P::Orthographic, std::numeric_limits<double>::quiet_NaN(), 500, 500, std::nullopt},
        {P::Orthographic, std::numeric_limits<double>::infinity(), 500, 500, std::nullopt},
        {P::Orthographic, 8, 0, 500, std::nullopt},
        {P::Equidistant, 1e308, 500, 500, std::nullopt},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(std::string(ProjectionName(row.projection)) + " R " +
                     std::to_string(row.radius) + " " + std::to_string(row.width) + "x" +
                     std::to_string(row.height));
        platform::ClearFaults();
        const std::optional<TWorldWindow> window =
            WholeSphereWindow(row.projection, row.radius, row.width, row.height);
        EXPECT_EQ(((platform::detail::X87Status() | platform::detail::SseStatus()) &
                   platform::detail::kFaults),
                  0);
        ASSERT_EQ(window.has_value(), row.window.has_value());
        if (!window)
            continue;
        const double tolerance = 1e-12 * std::abs(row.window->x2);
        EXPECT_NEAR(window->x1, row.window->x1, tolerance);
        EXPECT_NEAR(window->x2, row.window->x2, tolerance);
        EXPECT_NEAR(window->y1, row.window->y1, tolerance);
        EXPECT_NEAR(window->y2, row.window->y2, tolerance);
    }
}

class WholeSphereMappingTest : public ViewWindowTest {};

// Every direction round the eye lands inside the window, and the farthest come to its edges
// across (and up and down, where the image has a bound there): the window holds the whole image
// and no more.
TEST_F(WholeSphereMappingTest, TheWindowHoldsEveryDirectionsImage) {
    // A level view along the x axis from distance 9 (R = 8): right is y, up is z, forward is -x.
    view.SetWindow(-4, 7, -7, 4);
    view.SetViewpoint(view.Eye, 0, 0, 9);
    for (const TProjection projection : kProjections) {
        const std::optional<TWorldWindow> window = WholeSphereWindow(projection, 8, 1000, 500);
        if (!window)
            continue;
        SCOPED_TRACE(ProjectionName(projection));
        view.Projection = projection;
        // The stereographic window holds the half in front of the eye.
        const bool front = projection == TProjection::Stereographic;
        const bool bounded =
            projection != TProjection::Cylindrical && projection != TProjection::Mercator;
        double farX = 0, farY = 0;
        for (int lon = -179; lon <= 180; ++lon)
            for (int lat = -89; lat <= 89; ++lat) {
                const double l = lon * kPi / 180, p = lat * kPi / 180;
                const double x = std::cos(p) * std::sin(l), y = std::sin(p),
                             z = std::cos(p) * std::cos(l);
                if (front && z < 0)
                    continue;
                TPoint2D q;
                if (!view.PicturePoint({9 - 3 * z, 3 * x, 3 * y, 1}, q))
                    continue;
                EXPECT_LE(std::abs(q.x), window->x2 * (1 + 1e-12)) << lon << " " << lat;
                farX = std::max(farX, std::abs(q.x));
                if (bounded) {
                    EXPECT_LE(std::abs(q.y), window->y2 * (1 + 1e-12)) << lon << " " << lat;
                    farY = std::max(farY, std::abs(q.y));
                }
            }
        // The sampling steps a degree: the farthest image lies within a few percent of the edge.
        const double fill = std::max(farX / window->x2, bounded ? farY / window->y2 : 0.0);
        EXPECT_GT(fill, 0.97);
    }
}

} // namespace
