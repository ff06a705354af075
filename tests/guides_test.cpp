// The guides: horizon, the circle at right angles to the view, the centre's cross and the
// vanishing points, in light grey under the edges, recorded with their colour.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "projection_reference.h"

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

// The grey paths that lie on one circle around the centre (250, 250), by their radius in
// pixels: each path's points within half a pixel of one radius above the centre's cross.
std::vector<double> CircleRadii(const TDrawnPaths& drawn) {
    std::vector<double> radii;
    for (int p = 0; p < drawn.PathCount(); ++p) {
        const TDrawnPaths::Path& path = drawn.PathAt(p);
        if (path.color != kGrey || path.count < 3)
            continue;
        double least = 1e300, most = 0;
        for (int i = path.first; i < path.first + path.count; ++i) {
            const double r = std::hypot(drawn.PointAt(i).x - 250, drawn.PointAt(i).y - 250);
            least = std::min(least, r);
            most = std::max(most, r);
        }
        if (most - least < 0.5 && least > 6)
            radii.push_back((least + most) / 2);
    }
    std::sort(radii.begin(), radii.end());
    return radii;
}

// The rim: the circle onto which the projection spreads the direction straight behind, at
// R g(180 degrees) from its defining formula, drawn where that is a circle, and named "180°"
// outside it towards the top right; not where it is a point (orthographic, the lens at k = -1),
// at infinity (stereographic, the lens from k = 1/2) or without image (rectilinear). Its chords'
// middles stray less than a quarter pixel from it.
TEST_F(GuidesTest, TheRimIsTheImageOfStraightBehind) {
    constexpr double kHalfTurn = 3.14159265358979323846;
    const struct {
        TProjection projection;
        double lensK;
    } cases[] = {
        {TProjection::Orthographic, 0}, {TProjection::Equisolid, 0},
        {TProjection::Equidistant, 0},  {TProjection::Stereographic, 0},
        {TProjection::Rectilinear, 0},  {TProjection::Lens, -1},
        {TProjection::Lens, -0.75},     {TProjection::Lens, -0.25},
        {TProjection::Lens, 0},         {TProjection::Lens, 0.25},
        {TProjection::Lens, 0.5},       {TProjection::Lens, 0.75},
    };
    for (const auto& c : cases) {
        const std::string name =
            std::string(ProjectionName(c.projection)) + " " + std::to_string(c.lensK);
        SCOPED_TRACE(name);
        SetLevelView();
        view.Projection = c.projection;
        view.LensK = c.lensK;
        view.Guides = true;
        view.Labels = true;
        view.ClearImage(255, 255, 255);
        ASSERT_NO_THROW(view.DrawBox(InitialBox(), 255, 0, 0));
        // 50 pixels to a unit of g: R = 8 at 6.25 pixels a unit.
        std::vector<double> expected;
        const std::optional<long double> right =
            ReferenceProjection::G(c.projection, kHalfTurn / 2, c.lensK);
        if (right && *right < 1e6)
            expected.push_back(50 * static_cast<double>(*right));
        const std::optional<long double> behind =
            ReferenceProjection::G(c.projection, kHalfTurn, c.lensK);
        // Neither a point nor (at the double nearest to pi, just short of it) beyond any picture.
        const bool rim = behind && *behind > 1e-6 && *behind < 1e6;
        if (rim)
            expected.push_back(50 * static_cast<double>(*behind));
        std::sort(expected.begin(), expected.end());
        const std::vector<double> radii = CircleRadii(view.Drawn);
        ASSERT_EQ(radii.size(), expected.size());
        for (std::size_t k = 0; k < radii.size(); ++k)
            EXPECT_NEAR(radii[k], expected[k], 1e-6);
        int named = 0;
        for (int k = 0; k < view.Drawn.LabelCount(); ++k) {
            const TDrawnPaths::Label& label = view.Drawn.LabelAt(k);
            if (std::string(label.text) != "180\xC2\xB0")
                continue;
            ++named;
            ASSERT_TRUE(rim);
            const double r = 50 * static_cast<double>(*behind);
            EXPECT_NEAR(std::hypot(label.x - 250, label.y - 250), r, 0.25);
            EXPECT_NEAR(label.x - 250, r / std::sqrt(2.0), 1);
            EXPECT_NEAR(250 - label.y, r / std::sqrt(2.0), 1);
            EXPECT_EQ(label.sideX, 1);
            EXPECT_EQ(label.sideY, -1);
        }
        EXPECT_EQ(named, rim ? 1 : 0);
    }

    // Far out along the rim, a circle of 600,000 pixels whose centre lies far off the picture:
    // only the arc across the picture is drawn, in a few chords, all within a quarter pixel.
    view.Projection = TProjection::Equidistant;
    const double reach = 8 * kHalfTurn; // pi R, in units
    view.SetWindow(reach - 0.01, reach + 0.01, -0.01, 0.01);
    view.SetViewpoint(view.Eye, 0, 0, 9);
    view.ClearImage(255, 255, 255);
    ASSERT_NO_THROW(view.DrawBox(InitialBox(), 255, 0, 0));
    const double perUnit = 500 / 0.02, centreX = 250 - reach * perUnit, radius = reach * perUnit;
    int chords = 0, across = 0;
    for (int p = 0; p < view.Drawn.PathCount(); ++p) {
        const TDrawnPaths::Path& path = view.Drawn.PathAt(p);
        const TPoint2D& first = view.Drawn.PointAt(path.first);
        if (path.color != kGrey ||
            std::abs(std::hypot(first.x - centreX, first.y - 250) - radius) > 1)
            continue;
        for (int i = path.first; i < path.first + path.count; ++i) {
            const TPoint2D& q = view.Drawn.PointAt(i);
            EXPECT_NEAR(std::hypot(q.x - centreX, q.y - 250), radius, 0.01);
            across += q.y >= -0.5 && q.y <= 499.5 && q.x >= -0.5 && q.x <= 499.5;
            if (i == path.first)
                continue;
            const TPoint2D& o = view.Drawn.PointAt(i - 1);
            EXPECT_LT(radius - std::hypot((o.x + q.x) / 2 - centreX, (o.y + q.y) / 2 - 250), 0.25);
            ++chords;
        }
    }
    EXPECT_GT(across, 1);
    EXPECT_GT(chords, 0);
    EXPECT_LT(chords, 100);
    for (int row = 0; row < 500; row += 50)
        EXPECT_TRUE(
            IsGreyOrRed(static_cast<int>(std::lround(
                            centreX + std::sqrt(radius * radius - (row - 250.0) * (row - 250.0)))),
                        row))
            << "row " << row;
    view.Guides = false;
    view.Labels = false;
    view.LensK = 0;
}

// The zenith and the nadir: in a level view equirectangular shows each as the whole top or bottom
// edge of its image, at latitude +-90 degrees, drawn as that line and named over the centre,
// inside the image; upside down the zenith lies at the bottom. The other projections by longitude
// put both at infinity, and a tilted view makes the zenith a point like any other.
TEST_F(GuidesTest, ZenithAndNadirLieWhereTheProjectionPutsThem) {
    constexpr double kHalfTurn = 3.14159265358979323846;
    constexpr double kUnit = 8 * 6.25; // R in pixels
    const double top = 250 - kUnit * kHalfTurn / 2, bottom = 250 + kUnit * kHalfTurn / 2;
    const struct {
        const char* name;
        TProjection projection;
        double beta;
        double zenithRow, nadirRow; // 0: no line
    } cases[] = {
        {"level", TProjection::Equirectangular, 0, top, bottom},
        {"upside down", TProjection::Equirectangular, 180, bottom, top},
        {"tilted", TProjection::Equirectangular, 30, 0, 0},
        {"cylindrical", TProjection::Cylindrical, 0, 0, 0},
        {"mercator", TProjection::Mercator, 0, 0, 0},
        {"panini", TProjection::Panini, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view.SetWindow(-40, 40, -40, 40);
        view.SetViewpoint(view.Eye, 0, c.beta, 9);
        view.Projection = c.projection;
        view.Guides = true;
        view.Labels = true;
        view.ClearImage(255, 255, 255);
        ASSERT_NO_THROW(view.DrawBox(InitialBox(), 255, 0, 0));
        for (const auto& [text, row] : {std::pair{"zenith", c.zenithRow}, {"nadir", c.nadirRow}}) {
            SCOPED_TRACE(text);
            std::vector<const TDrawnPaths::Label*> named;
            for (int k = 0; k < view.Drawn.LabelCount(); ++k)
                if (std::string(view.Drawn.LabelAt(k).text) == text)
                    named.push_back(&view.Drawn.LabelAt(k));
            int lines = 0;
            for (int p = 0; p < view.Drawn.PathCount(); ++p) {
                const TDrawnPaths::Path& path = view.Drawn.PathAt(p);
                const TPoint2D& a = view.Drawn.PointAt(path.first);
                const TPoint2D& b = view.Drawn.PointAt(path.first + path.count - 1);
                if (path.color == kGrey && path.count == 2 && row != 0 &&
                    std::abs(a.y - row) < 1e-9 && std::abs(b.y - row) < 1e-9) {
                    ++lines;
                    // From seam to seam.
                    EXPECT_NEAR(std::min(a.x, b.x), 250 - kUnit * kHalfTurn, 1e-9);
                    EXPECT_NEAR(std::max(a.x, b.x), 250 + kUnit * kHalfTurn, 1e-9);
                }
            }
            if (row == 0) {
                EXPECT_TRUE(named.empty());
                continue;
            }
            EXPECT_EQ(lines, 1);
            ASSERT_EQ(named.size(), 1u);
            EXPECT_NEAR(named[0]->x, 250, 1e-9);
            EXPECT_NEAR(named[0]->y, row, 1e-9);
            EXPECT_EQ(named[0]->sideY, row < 250 ? 1 : -1);
            for (int x = 100; x < 400; x += 7)
                EXPECT_TRUE(IsGreyOrRed(x, static_cast<int>(std::lround(row)))) << x;
        }
        if (c.beta == 30) {
            // Looking down, the zenith lies behind and 60 degrees up: a vanishing point's circle
            // on the seam.
            bool circled = false;
            for (int k = 0; k < view.Drawn.CircleCount(); ++k)
                circled =
                    circled ||
                    std::hypot(view.Drawn.CircleAt(k).x - (250 + kUnit * kHalfTurn),
                               view.Drawn.CircleAt(k).y - (250 - kUnit * kHalfTurn / 3)) < 1e-6;
            EXPECT_TRUE(circled);
        }
    }
    view.Guides = false;
    view.Labels = false;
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
