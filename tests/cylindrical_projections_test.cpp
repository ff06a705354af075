// The projections by longitude and latitude: where they place known directions, Panini's
// agreement with linear perspective at d = 0, and views from inside a large box, whose edges run
// all round the eye and across the seam straight behind it: nothing faults, smooth curves lie on
// the true image, and no chord joins the two sides of the seam.
#include <cmath>
#include <optional>
#include <random>
#include <string>

#include "engine_fixture.h"
#include "projection_reference.h"

namespace {

constexpr long double kPi = 3.14159265358979323846264338327950288L;

class CylindricalProjectionsTest : public ViewWindowTest {
protected:
    // A level view along the x axis from distance 9 (R = 8): the frame's right is y, up is z and
    // forward is -x.
    void SetLevelView() {
        view.SetWindow(-4, 7, -7, 4);
        view.SetViewpoint(view.Eye, 0, 0, 9);
    }
    // The point 3 units from the eye at longitude lambda and latitude phi (degrees).
    static TPoint3D AtAngles(long double lambda, long double phi) {
        const long double l = lambda * kPi / 180, p = phi * kPi / 180;
        // Exact zeros straight behind and at the poles, which rounding would push aside.
        const long double level = std::abs(phi) == 90 ? 0 : std::cos(p);
        const long double x = std::abs(lambda) == 180 ? 0 : level * std::sin(l), y = std::sin(p),
                          z = level * std::cos(l);
        return {static_cast<double>(9 - 3 * z), static_cast<double>(3 * x),
                static_cast<double>(3 * y), 1};
    }
};

TEST_F(CylindricalProjectionsTest, KnownDirectionsLandWhereTheFormulasSay) {
    const long double s135 = 2 / (1 - std::sqrt(0.5L)); // Panini's S at 135 degrees
    const long double tan30 = std::tan(kPi / 6);
    struct Row {
        TProjection projection;
        long double lambda, phi;
        std::optional<long double> x, y; // in units of R
    };
    using P = TProjection;
    const Row table[] = {
        {P::Cylindrical, 0, 0, 0, 0},
        {P::Cylindrical, 90, 0, kPi / 2, 0},
        {P::Cylindrical, 0, 45, 0, 1},
        {P::Cylindrical, -135, 30, -3 * kPi / 4, tan30},
        {P::Cylindrical, 180, 0, kPi, 0},
        {P::Cylindrical, 30, 90, std::nullopt, std::nullopt},
        {P::Equirectangular, 0, 0, 0, 0},
        {P::Equirectangular, 90, 0, kPi / 2, 0},
        {P::Equirectangular, 0, 45, 0, kPi / 4},
        {P::Equirectangular, -135, 30, -3 * kPi / 4, kPi / 6},
        {P::Equirectangular, 180, -60, kPi, -kPi / 3},
        {P::Equirectangular, 30, -90, std::nullopt, std::nullopt},
        {P::Mercator, 0, 0, 0, 0},
        {P::Mercator, 90, 0, kPi / 2, 0},
        {P::Mercator, 0, 45, 0, std::asinh(1.0L)},
        {P::Mercator, -135, 30, -3 * kPi / 4, std::asinh(tan30)},
        {P::Mercator, 180, 0, kPi, 0},
        {P::Mercator, 30, 90, std::nullopt, std::nullopt},
        // Either side of sin phi = 3/4, where the latitude's formula changes, and near a pole.
        {P::Mercator, 10, 48.59, kPi / 18, std::asinh(std::tan(48.59L * kPi / 180))},
        {P::Mercator, 10, 48.6, kPi / 18, std::asinh(std::tan(48.6L * kPi / 180))},
        {P::Mercator, -10, -89, -kPi / 18, -std::asinh(std::tan(89 * kPi / 180))},
        {P::Panini, 0, 0, 0, 0},
        {P::Panini, 90, 0, 2, 0},
        {P::Panini, -90, 45, -2, 2},
        {P::Panini, 0, 45, 0, 1},
        {P::Panini, -135, 30, -s135 * std::sqrt(0.5L), s135 * tan30},
        {P::Panini, 180, 0, std::nullopt, std::nullopt},
        {P::Panini, 30, 90, std::nullopt, std::nullopt},
    };
    SetLevelView();
    for (const Row& row : table) {
        view.Projection = row.projection;
        const std::string label = std::string(ProjectionName(row.projection)) + " at " +
                                  std::to_string(static_cast<double>(row.lambda)) + ", " +
                                  std::to_string(static_cast<double>(row.phi));
        TPoint2D q;
        const bool shown = view.PicturePoint(AtAngles(row.lambda, row.phi), q);
        ASSERT_EQ(shown, row.x.has_value()) << label;
        if (!shown)
            continue;
        EXPECT_NEAR(q.x, static_cast<double>(8 * *row.x), 1e-9) << label;
        EXPECT_NEAR(q.y, static_cast<double>(8 * *row.y), 1e-9) << label;
    }
    // The eye itself has no image, and finding so raises no fault.
    for (const TProjection projection :
         {P::Cylindrical, P::Equirectangular, P::Mercator, P::Panini}) {
        view.Projection = projection;
        TPoint2D q;
        EXPECT_FALSE(view.PicturePoint(view.Eye, q)) << ProjectionName(projection);
        EXPECT_EQ(platform::detail::X87Status() & platform::detail::kFaults, 0)
            << ProjectionName(projection);
    }
}

// With d = 0 Panini's projection is linear perspective, point for point.
TEST_F(CylindricalProjectionsTest, PaniniWithoutCompressionIsRectilinear) {
    std::mt19937 random(19);
    std::uniform_real_distribution<double> coordinate(-20, 20), angle(-180, 180);
    view.SetWindow(-4, 7, -7, 4);
    view.PaniniD = 0;
    for (int n = 0; n < 500; ++n) {
        view.SetViewpoint(view.Eye, angle(random), angle(random) / 2, 9);
        const TPoint3D p{coordinate(random), coordinate(random), coordinate(random), 1};
        TPoint2D panini, rectilinear;
        view.Projection = TProjection::Panini;
        const bool a = view.PicturePoint(p, panini);
        view.Projection = TProjection::Rectilinear;
        const bool b = view.PicturePoint(p, rectilinear);
        ASSERT_EQ(a, b) << n;
        if (!a)
            continue;
        const double scale = 1e-12 * (1 + std::hypot(rectilinear.x, rectilinear.y));
        ASSERT_NEAR(panini.x, rectilinear.x, scale) << n;
        ASSERT_NEAR(panini.y, rectilinear.y, scale) << n;
    }
    view.PaniniD = 1;
}

// The eye inside a box 40 units wide: every edge runs round it, and the far ones cross the seam.
TEST_F(CylindricalProjectionsTest, ViewsFromInsideALargeBox) {
    const TBox box = LargeBoxAroundTheEye();
    struct ViewCase {
        double alfa, beta;
    };
    for (const ViewCase v : {ViewCase{0, 0}, ViewCase{20, 10}, ViewCase{-110, -25}}) {
        for (const TProjection projection : kProjections) {
            if (!IsCylindrical(projection))
                continue;
            view.SetWindow(-8, 8, -8, 8);
            view.SetViewpoint(view.Eye, v.alfa, v.beta, 3); // R = 2
            view.Projection = projection;
            const ReferenceProjection reference(view, projection);
            const NearestCurve nearest(reference.DenseBox(box), 0.5L, 500, 500, 8);
            // The two sides of the seam lie 2 pi R apart; no chord of a twentieth of an edge
            // comes near a quarter of that.
            const double quarterTurn = static_cast<double>(kPi / 2 * 2 * view.ScaleX);
            for (const bool smooth : {false, true}) {
                const std::string label = std::string(ProjectionName(projection)) +
                                          (smooth ? ", smooth" : ", 21 samples") + ", view " +
                                          std::to_string(v.alfa);
                view.Smooth = smooth;
                view.ClearImage(255, 255, 255);
                ASSERT_NO_THROW(view.DrawBox(box, 255, 0, 0)) << label;
                EXPECT_FALSE(FaultFlagsPending()) << label;
                int red = 0;
                for (int y = 0; y < 500; ++y)
                    for (int x = 0; x < 500; ++x) {
                        if (!IsRed({x, y}))
                            continue;
                        ++red;
                        // A pixel of the line between the chord's ends rounded to pixels: half
                        // a pixel beside that line, whose ends lie up to 0.71 from the chord's,
                        // which lies within a quarter pixel of the curve. One pixel of one view
                        // here comes 1.003 pixels from the curve.
                        if (smooth) {
                            ASSERT_LE(nearest.Distance(x, y), 1.5L)
                                << label << ": red at " << x << ", " << y;
                        }
                    }
                EXPECT_GT(red, 500) << label;
                // Smooth curves: every point of every chord within a quarter pixel of the image.
                if (smooth) {
                    EXPECT_LE(LargestStray(view.Drawn, nearest, 500, 500), 0.25L) << label;
                }
                if (projection == TProjection::Panini)
                    continue; // its picture has no seam; its breaks run off to infinity
                for (int k = 0; k < view.Drawn.PathCount(); ++k) {
                    const TDrawnPaths::Path& path = view.Drawn.PathAt(k);
                    for (int i = 1; i < path.count; ++i) {
                        const TPoint2D& a = view.Drawn.PointAt(path.first + i - 1);
                        const TPoint2D& b = view.Drawn.PointAt(path.first + i);
                        ASSERT_LT(std::abs(b.x - a.x), quarterTurn)
                            << label << ": chord from " << a.x << ", " << a.y << " to " << b.x
                            << ", " << b.y;
                    }
                }
            }
        }
    }
    view.Smooth = false;
}

} // namespace
