// The guides: horizon, the circle at right angles to the view, the centre's cross and the
// vanishing points, in light grey under the edges, recorded with their colour.
#include <cmath>
#include <string>
#include <vector>

#include "engine_fixture.h"

namespace {

constexpr std::uint32_t kGrey = 192 + 256u * 192 + 65536u * 192;

// g(90 degrees) and the largest g, the distance of the horizon's ends from the centre in a
// level view; infinite where the horizon runs off the picture.
struct Extent {
    TProjection projection;
    double atRightAngle;
    double farthest;
    double lensK = 0; // the lens dial's k, for the lens
};
constexpr double kInfinite = 1e300;
constexpr Extent kExtents[] = {
    {TProjection::Orthographic, 1, 1},
    {TProjection::Equisolid, 1.4142135623730951, 2},
    {TProjection::Equidistant, 1.5707963267948966, 3.1415926535897932},
    {TProjection::Stereographic, 2, kInfinite},
    {TProjection::Rectilinear, kInfinite, kInfinite},
    // tan(k 90 degrees) / k, and the horizon running off at k theta = 90 degrees
    {TProjection::Lens, 3.2189514164974597, kInfinite, 0.75},
    // tan(k 90 degrees) / k, and tan(k 180 degrees) / k straight behind
    {TProjection::Lens, 1.6568542494923801, 4, 0.25},
    // sin(|k| 90 degrees) / |k|, and the fold at |k| theta = 90 degrees, 1 / |k| out
    {TProjection::Lens, 1.2318393766817157, 1.3333333333333333, -0.75},
};

class GuidesTest : public ViewWindowTest {
protected:
    // A level view, along the x axis unless told: the centre on pixel (250, 250), 6.25 pixels
    // per unit, a sphere of radius 8. A negative distance puts the eye on the other side of the
    // origin, looking the other way.
    void SetLevelView(double alfa = 0, double distance = 9) {
        view.SetWindow(-40, 40, -40, 40);
        view.SetViewpoint(view.Eye, alfa, 0, distance);
    }
    bool IsGrey(int x, int y) { return PixelIs(view.Image->Picture(), x, y, 192, 192, 192); }
    bool IsGreyOrRed(int x, int y) { return IsGrey(x, y) || IsRed({x, y}); }
};

TEST_F(GuidesTest, LevelViewHorizonIsTheHorizontalLineThroughTheCentre) {
    for (const Extent& e : kExtents) {
        for (const double alfa : {0.0, 200.0, -200.0}) {
            const std::string name = std::string(ProjectionName(e.projection)) + " " +
                                     std::to_string(e.lensK) + " from " + std::to_string(alfa);
            SetLevelView(alfa, alfa < 0 ? -9 : 9);
            view.Projection = e.projection;
            view.LensK = e.lensK;
            view.Guides = true;
            view.ClearImage(255, 255, 255);
            ASSERT_NO_THROW(view.DrawBox(InitialBox(), 255, 0, 0)) << name;
            ASSERT_GT(view.Drawn.PathCount(), 0) << name;
            const TDrawnPaths::Path& horizon = view.Drawn.PathAt(0); // the first guide drawn
            EXPECT_EQ(horizon.color, kGrey) << name;
            double left = 1e300, right = -1e300;
            for (int i = 0; i < horizon.count; ++i) {
                const TPoint2D& p = view.Drawn.PointAt(horizon.first + i);
                ASSERT_EQ(p.y, 250.0) << name << ", sample " << i;
                left = std::min(left, p.x);
                right = std::max(right, p.x);
            }
            const double reach = 8 * 6.25 * e.farthest;
            if (e.farthest == kInfinite) {
                EXPECT_LE(left, 0) << name;
                EXPECT_GE(right, 500) << name;
            } else {
                EXPECT_NEAR(left, 250 - reach, 1e-6) << name;
                EXPECT_NEAR(right, 250 + reach, 1e-6) << name;
            }
            const int first = static_cast<int>(std::max(0.0, std::ceil(250 - reach)));
            const int last = static_cast<int>(std::min(499.0, std::floor(250 + reach) - 1));
            for (int x = first; x <= last; ++x)
                ASSERT_TRUE(IsGreyOrRed(x, 250)) << name << ", column " << x;
        }
    }
    view.Guides = false;
}

TEST_F(GuidesTest, CircleAtRightAnglesCentreCrossAndVanishingPoints) {
    for (const Extent& e : kExtents) {
        const std::string name =
            std::string(ProjectionName(e.projection)) + " " + std::to_string(e.lensK);
        SetLevelView();
        view.Projection = e.projection;
        view.LensK = e.lensK;
        view.Guides = true;
        view.ClearImage(255, 255, 255);
        view.DrawBox(InitialBox(), 255, 0, 0);
        const double radius = 8 * 6.25 * e.atRightAngle;

        // The circle follows the horizon, closed, at its radius all round.
        if (e.atRightAngle != kInfinite) {
            ASSERT_GT(view.Drawn.PathCount(), 1) << name;
            const TDrawnPaths::Path& circle = view.Drawn.PathAt(1);
            EXPECT_EQ(circle.color, kGrey);
            EXPECT_GT(circle.count, 16) << name;
            for (int i = 0; i < circle.count; ++i) {
                const TPoint2D& p = view.Drawn.PointAt(circle.first + i);
                ASSERT_NEAR(std::hypot(p.x - 250, p.y - 250), radius, 1e-7 * radius) << name;
            }
            const TPoint2D& a = view.Drawn.PointAt(circle.first);
            const TPoint2D& b = view.Drawn.PointAt(circle.first + circle.count - 1);
            EXPECT_NEAR(a.x, b.x, 1e-9) << name;
            EXPECT_NEAR(a.y, b.y, 1e-9) << name;
            EXPECT_TRUE(IsGreyOrRed(static_cast<int>(std::lround(250 - radius)), 250)) << name;
        }

        for (int d = -5; d < 5; ++d) {
            EXPECT_TRUE(IsGreyOrRed(250 + d, 250)) << name << ", cross at " << d;
            EXPECT_TRUE(IsGreyOrRed(250, 250 + d)) << name << ", cross at " << d;
        }

        // The cube's edges run along x, y and z. Along x lies the view's axis: -x straight ahead
        // at the centre, +x straight behind, at the centre in the orthographic picture and
        // without image elsewhere. y and z lie at right angles to the view: on the circle, and
        // nowhere in linear perspective.
        std::vector<TPoint2D> expected = {{250, 250}};
        if (e.projection == TProjection::Orthographic)
            expected.push_back({250, 250});
        if (e.atRightAngle != kInfinite) {
            expected.insert(expected.end(), {{250 + radius, 250},
                                             {250 - radius, 250},
                                             {250, 250 - radius},
                                             {250, 250 + radius}});
        }
        ASSERT_EQ(view.Drawn.CircleCount(), static_cast<int>(expected.size())) << name;
        for (int k = 0; k < view.Drawn.CircleCount(); ++k) {
            const TDrawnPaths::Circle& c = view.Drawn.CircleAt(k);
            EXPECT_EQ(c.color, kGrey);
            EXPECT_EQ(c.radius, 4);
            bool found = false;
            for (const TPoint2D& p : expected)
                found = found || std::hypot(c.x - p.x, c.y - p.y) < 1e-9;
            EXPECT_TRUE(found) << name << ": circle at " << c.x << ", " << c.y;
            EXPECT_TRUE(IsGreyOrRed(static_cast<int>(std::lround(c.x + 4)),
                                    static_cast<int>(std::lround(c.y))))
                << name;
        }
    }
    view.Guides = false;
}

// In the projections by longitude, from a level view: the horizon is the straight line through
// the centre, the meridians every quarter turn are vertical lines (pole to pole in
// equirectangular, across the picture where the poles lie at infinity; the one behind at both
// sides of the seam), and the vanishing points stay where the cube's directions land.
TEST_F(GuidesTest, ProjectionsByLongitudeDrawTheHorizonMeridiansAndVanishingPoints) {
    constexpr double kPi = 3.14159265358979323846;
    constexpr double kUnit = 8 * 6.25; // R in pixels
    // By longitude, every quarter turn: the meridians' columns, and points on the horizon.
    const std::vector<double> quarterTurns = {250, 250 + kUnit * kPi / 2, 250 + kUnit * kPi,
                                              250 - kUnit * kPi, 250 - kUnit * kPi / 2};
    const std::vector<TPoint2D> quarterPoints = {{250, 250},
                                                 {250 + kUnit * kPi, 250},
                                                 {250 - kUnit * kPi, 250},
                                                 {250 + kUnit * kPi / 2, 250},
                                                 {250 - kUnit * kPi / 2, 250}};
    const struct {
        TProjection projection;
        double paniniD;
        std::vector<double> meridians; // columns
        double poleRow;                // the top's row; below 0 where the poles lie at infinity
        std::vector<TPoint2D> vanishing;
    } cases[] = {
        {TProjection::Cylindrical, 1, quarterTurns, -1, quarterPoints},
        {TProjection::Equirectangular, 1, quarterTurns, 250 - kUnit * kPi / 2, quarterPoints},
        {TProjection::Mercator, 1, quarterTurns, -1, quarterPoints},
        // Panini: x = R (d + 1) sin lambda / (d + cos lambda); d = 1 has no image behind, d = 2
        // puts it at the centre.
        {TProjection::Panini,
         1,
         {250, 250 + 2 * kUnit, 250 - 2 * kUnit},
         -1,
         {{250, 250}, {250 + 2 * kUnit, 250}, {250 - 2 * kUnit, 250}}},
        {TProjection::Panini,
         2,
         {250, 250 + 1.5 * kUnit, 250, 250 - 1.5 * kUnit},
         -1,
         {{250, 250}, {250, 250}, {250 + 1.5 * kUnit, 250}, {250 - 1.5 * kUnit, 250}}},
    };
    for (const auto& c : cases) {
        const std::string name =
            std::string(ProjectionName(c.projection)) + " d " + std::to_string(c.paniniD);
        SetLevelView();
        view.Projection = c.projection;
        view.PaniniD = c.paniniD;
        view.Guides = true;
        view.ClearImage(255, 255, 255);
        ASSERT_NO_THROW(view.DrawBox(InitialBox(), 255, 0, 0)) << name;
        const int paths = view.Drawn.PathCount();
        ASSERT_GT(paths, static_cast<int>(c.meridians.size())) << name;
        // The horizon: one straight line through the centre, across the picture.
        const TDrawnPaths::Path& horizon = view.Drawn.PathAt(0);
        EXPECT_EQ(horizon.color, kGrey) << name;
        for (int i = 0; i < horizon.count; ++i)
            ASSERT_EQ(view.Drawn.PointAt(horizon.first + i).y, 250.0) << name << ", sample " << i;
        // It spans the whole turn, from seam to seam; Panini's d = 1 runs to infinity, and d = 2
        // reaches R (d + 1) / sqrt(d^2 - 1) at most.
        const double reach = c.projection != TProjection::Panini ? kUnit * kPi
                             : c.paniniD == 1                    ? 1e9
                                                                 : kUnit * 3 / std::sqrt(3.0);
        double left = 1e300, right = -1e300;
        for (int i = 0; i < horizon.count; ++i) {
            left = std::min(left, view.Drawn.PointAt(horizon.first + i).x);
            right = std::max(right, view.Drawn.PointAt(horizon.first + i).x);
        }
        if (reach >= 250) {
            EXPECT_LE(left, 0) << name;
            EXPECT_GE(right, 500) << name;
        } else {
            // Its ends as the curve's samples come to them: within a quarter pixel.
            EXPECT_NEAR(left, 250 - reach, 0.25) << name;
            EXPECT_NEAR(right, 250 + reach, 0.25) << name;
        }
        for (int x = std::max(0, static_cast<int>(std::ceil(250 - reach)));
             x < std::min(500, static_cast<int>(std::floor(250 + reach))); ++x)
            ASSERT_TRUE(IsGreyOrRed(x, 250)) << name << ", column " << x;
        // The meridians next, each a vertical chord in its column.
        for (std::size_t m = 0; m < c.meridians.size(); ++m) {
            const TDrawnPaths::Path& meridian = view.Drawn.PathAt(1 + static_cast<int>(m));
            EXPECT_EQ(meridian.color, kGrey) << name;
            ASSERT_EQ(meridian.count, 2) << name << ", meridian " << m;
            const TPoint2D& a = view.Drawn.PointAt(meridian.first);
            const TPoint2D& b = view.Drawn.PointAt(meridian.first + 1);
            EXPECT_NEAR(a.x, c.meridians[m], 1e-9) << name << ", meridian " << m;
            EXPECT_NEAR(b.x, c.meridians[m], 1e-9) << name << ", meridian " << m;
            const double top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
            if (c.poleRow >= 0) {
                EXPECT_NEAR(top, c.poleRow, 1e-9) << name;
                EXPECT_NEAR(bottom, 500 - c.poleRow, 1e-9) << name;
            } else {
                EXPECT_LE(top, 0) << name;
                EXPECT_GE(bottom, 500) << name;
            }
            const int column = static_cast<int>(std::lround(c.meridians[m]));
            if (column >= 0 && column < 500) {
                for (int row = std::max(0, static_cast<int>(std::ceil(top)));
                     row < std::min(500, static_cast<int>(std::floor(bottom))); ++row)
                    ASSERT_TRUE(IsGreyOrRed(column, row)) << name << ", row " << row;
            }
        }
        // Then the cross, not a meridian.
        const TDrawnPaths::Path& cross =
            view.Drawn.PathAt(1 + static_cast<int>(c.meridians.size()));
        EXPECT_NEAR(view.Drawn.PointAt(cross.first).y, 250, 1e-9) << name;
        EXPECT_NEAR(view.Drawn.PointAt(cross.first).x, 245, 1e-9) << name;
        // The vanishing points: ahead, behind (on the seam's both sides, where it has an image)
        // and beside; the poles up and down have none.
        ASSERT_EQ(view.Drawn.CircleCount(), static_cast<int>(c.vanishing.size())) << name;
        for (int k = 0; k < view.Drawn.CircleCount(); ++k) {
            const TDrawnPaths::Circle& circle = view.Drawn.CircleAt(k);
            bool found = false;
            for (const TPoint2D& p : c.vanishing)
                found = found || std::hypot(circle.x - p.x, circle.y - p.y) < 1e-9;
            EXPECT_TRUE(found) << name << ": circle at " << circle.x << ", " << circle.y;
        }
    }
    view.PaniniD = 1;
    view.Guides = false;
}

// In the vanishing points' own terms: the image of every edge of a box that runs in the same
// direction approaches the vanishing point of that direction.
TEST_F(GuidesTest, VanishingPointsAreWhereParallelEdgesHead) {
    view.SetWindow(-30, 30, -30, 30);
    view.SetViewpoint(view.Eye, 20, 30, 9);
    for (const TProjection p : kProjections) {
        view.Projection = p;
        view.Guides = true;
        view.ClearImage(255, 255, 255);
        view.DrawBox(InitialBox(), 255, 0, 0);
        ASSERT_GT(view.Drawn.CircleCount(), 0) << ProjectionName(p);
        const double radius =
            std::sqrt(view.Eye.x * view.Eye.x + view.Eye.y * view.Eye.y + view.Eye.z * view.Eye.z) -
            1;
        for (int k = 0; k < view.Drawn.CircleCount(); ++k) {
            const TDrawnPaths::Circle& c = view.Drawn.CircleAt(k);
            // A point far along some edge's line, in one of the cube's three directions.
            bool matched = false;
            for (const TPoint3D dir :
                 {TPoint3D{1, 0, 0, 0}, TPoint3D{0, 1, 0, 0}, TPoint3D{0, 0, 1, 0}}) {
                for (const double sign : {1.0, -1.0}) {
                    const double far = 1e9 * sign;
                    TPoint2D q;
                    if (!view.PicturePoint({dir.x * far, dir.y * far, dir.z * far, 1}, q))
                        continue;
                    const double x = view.ScaleX * q.x + view.ShiftX;
                    const double y = view.ShiftY - view.ScaleY * q.y;
                    matched = matched || std::hypot(x - c.x, y - c.y) < 1e-3;
                    // The vertical edges head for the seam straight behind, which a picture by
                    // longitude shows at both sides, a whole turn apart.
                    if (IsCylindrical(p) && p != TProjection::Panini)
                        for (const double turn : {-1.0, 1.0})
                            matched =
                                matched ||
                                std::hypot(x + turn * 2 * 3.14159265358979 * radius * view.ScaleX -
                                               c.x,
                                           y - c.y) < 1e-3;
                }
            }
            EXPECT_TRUE(matched) << ProjectionName(p) << ": circle " << k;
        }
    }
    view.Guides = false;
}

// Guides lie under the edges: with the default projection every red pixel of the plain picture
// stays red, what is not red is white or grey, and the edges are still drawn with their 21
// samples.
TEST_F(GuidesTest, RedWinsWhereGuidesAndEdgesMeet) {
    SetInitialView();
    view.DrawBox(InitialBox(), 255, 0, 0);
    platform::Raster plain = view.Image->Picture();

    view.Guides = true;
    view.ClearImage(255, 255, 255);
    view.DrawBox(InitialBox(), 255, 0, 0);
    view.Guides = false;
    int grey = 0;
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 500; ++x) {
            ASSERT_EQ(IsRedAt(plain, x, y), IsRed({x, y})) << x << ", " << y;
            if (!IsRed({x, y})) {
                ASSERT_TRUE(IsWhite(x, y) || IsGrey(x, y)) << x << ", " << y;
                grey += IsGrey(x, y);
            }
        }
    EXPECT_GT(grey, 300);
    // The upright A-A' passes through the centre (182, 182): red there, grey beside it.
    EXPECT_TRUE(IsRed({182, 182}));
    EXPECT_TRUE(IsGrey(178, 182));
    int red = 0;
    for (int k = 0; k < view.Drawn.PathCount(); ++k) {
        const TDrawnPaths::Path& path = view.Drawn.PathAt(k);
        EXPECT_TRUE(path.color == 255 || path.color == kGrey) << k;
        if (path.color == 255) {
            EXPECT_EQ(path.count, 21);
            ++red;
        }
    }
    EXPECT_EQ(red, 12);
}

} // namespace
