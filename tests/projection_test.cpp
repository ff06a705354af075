// The five projections as the engine places single points: their names, g(theta) at known
// angles, today's picture in the orthographic one, agreement near the centre, mirror symmetry,
// straight lines in linear perspective and circles in the stereographic one.
#include <cmath>
#include <optional>
#include <random>

#include "engine_fixture.h"
#include "projection_reference.h"

namespace {

constexpr long double kPi = 3.14159265358979323846264338327950288L;

TEST(ProjectionNames, EveryNameParsesBackToItsProjection) {
    const char* const expected[] = {
        "orthographic", "equisolid",       "equidistant", "stereographic", "rectilinear",
        "cylindrical",  "equirectangular", "mercator",    "panini",        "lens"};
    static_assert(std::size(expected) == std::size(kProjections));
    int i = 0;
    for (const TProjection p : kProjections) {
        EXPECT_STREQ(ProjectionName(p), expected[i++]);
        TProjection parsed =
            p == TProjection::Orthographic ? TProjection::Rectilinear : TProjection::Orthographic;
        ASSERT_TRUE(ParseProjection(ProjectionName(p), parsed)) << ProjectionName(p);
        EXPECT_EQ(parsed, p);
    }
}

TEST(ProjectionNames, AnythingElseIsRefusedAndLeavesTheProjection) {
    for (const char* text : {"", "Orthographic", "stereo", " rectilinear", "rectilinear ",
                             "equidistant\n", "fisheye", "orthographic2"}) {
        TProjection p = TProjection::Equisolid;
        EXPECT_FALSE(ParseProjection(text, p)) << '"' << text << '"';
        EXPECT_EQ(p, TProjection::Equisolid);
    }
}

TEST(ProjectionChoice, EverythingNewIsOffByDefault) {
    const TDraw3D view;
    EXPECT_EQ(view.Projection, TProjection::Orthographic);
    EXPECT_FALSE(view.Smooth);
    EXPECT_FALSE(view.Guides);
}

class ProjectionTest : public ViewWindowTest {
protected:
    // The point at distance `reach` from the eye whose direction makes the angle theta with the
    // view and lies at the angle phi from the picture's right direction.
    TPoint3D PointAt(long double theta, long double phi, long double reach = 3) {
        const ReferenceFrame f = Frame();
        TPoint3D p;
        long double q[3];
        for (int i = 0; i < 3; ++i)
            q[i] = f.eye[i] + reach * (std::cos(theta) * f.forward[i] +
                                       std::sin(theta) *
                                           (std::cos(phi) * f.right[i] + std::sin(phi) * f.up[i]));
        p.x = static_cast<double>(q[0]);
        p.y = static_cast<double>(q[1]);
        p.z = static_cast<double>(q[2]);
        p.w = 1;
        return p;
    }

    struct ReferenceFrame {
        long double eye[3], right[3], up[3], forward[3], radius;
    };
    ReferenceFrame Frame() const {
        ReferenceFrame f;
        const long double e[3] = {view.Eye.x, view.Eye.y, view.Eye.z};
        const long double d = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
        const long double r[3] = {view.AxisX.x, view.AxisY.x, view.AxisZ.x};
        const long double u[3] = {view.AxisX.y, view.AxisY.y, view.AxisZ.y};
        for (int i = 0; i < 3; ++i) {
            f.eye[i] = e[i];
            f.right[i] = r[i];
            f.up[i] = u[i];
            f.forward[i] = -e[i] / d;
        }
        f.radius = d - 1;
        return f;
    }

    std::optional<TPoint2D> Picture(const TPoint3D& p) {
        TPoint2D q;
        if (!view.PicturePoint(p, q))
            return std::nullopt;
        return q;
    }
};

// g(theta) read back from where the engine puts points at known angles from the view, in a
// level view along the x axis and in the worked example's view, at several azimuths.
TEST_F(ProjectionTest, DistanceFromTheCentreIsRadiusTimesG) {
    const double angles[] = {0, 30, 60, 90, 120, 179};
    struct Row {
        TProjection projection;
        std::optional<long double> g[6];
    };
    const Row table[] = {
        {TProjection::Orthographic,
         {0, 0.5L, 0.86602540378443864676L, 1, 0.86602540378443864676L, 0.017452406437283512819L}},
        {TProjection::Equisolid,
         {0, 0.5176380902050415247L, 1, 1.4142135623730950488L, 1.7320508075688772935L,
          1.9999238461283425775L}},
        {TProjection::Equidistant,
         {0, 0.52359877559829887308L, 1.0471975511965977462L, 1.5707963267948966192L,
          2.0943951023931954923L, 3.1241393610698499427L}},
        {TProjection::Stereographic,
         {0, 0.53589838486224541295L, 1.154700538379251529L, 2, 3.4641016151377545871L,
          229.17730025861921633L}},
        {TProjection::Rectilinear,
         {0, 0.57735026918962576451L, 1.7320508075688772935L, std::nullopt, std::nullopt,
          std::nullopt}},
    };
    struct View {
        double alfa, beta;
    };
    for (const View v : {View{0, 0}, View{20, 30}, View{-130, -65}}) {
        view.SetWindow(-4, 7, -7, 4);
        view.SetViewpoint(view.Eye, v.alfa, v.beta, 9);
        for (const Row& row : table) {
            view.Projection = row.projection;
            for (int a = 0; a < 6; ++a) {
                for (const long double phi : {0.0L, 1.0L, 2.5L, -2.0L}) {
                    const std::string label =
                        std::string(ProjectionName(row.projection)) + " at " +
                        std::to_string(angles[a]) + " degrees, azimuth " + std::to_string(phi) +
                        ", view " + std::to_string(v.alfa) + ", " + std::to_string(v.beta);
                    const auto q = Picture(PointAt(angles[a] * kPi / 180, phi));
                    if (!row.g[a]) {
                        // Right at 90 degrees rounding may leave the point a hair in front.
                        if (q) {
                            EXPECT_GT(std::hypot(q->x, q->y), 1e12) << label;
                        }
                        continue;
                    }
                    ASSERT_TRUE(q) << label;
                    const long double r = 8 * *row.g[a];
                    const long double tolerance = 1e-10L * (1 + r);
                    EXPECT_NEAR(q->x, static_cast<double>(r * std::cos(phi)),
                                static_cast<double>(tolerance))
                        << label;
                    EXPECT_NEAR(q->y, static_cast<double>(r * std::sin(phi)),
                                static_cast<double>(tolerance))
                        << label;
                }
            }
        }
    }
}

// Where a projection defines no image the engine says so instead of inventing one; straight
// ahead is the centre everywhere.
TEST_F(ProjectionTest, PointsWithoutImage) {
    view.SetWindow(-4, 7, -7, 4);
    view.SetViewpoint(view.Eye, 20, 30, 9);
    for (const TProjection p : kProjections) {
        view.Projection = p;
        const std::string name = ProjectionName(p);
        EXPECT_FALSE(Picture(view.Eye)) << name;
        const auto ahead = Picture(PointAt(0, 0, 5));
        ASSERT_TRUE(ahead) << name;
        EXPECT_NEAR(ahead->x, 0, 1e-14) << name;
        EXPECT_NEAR(ahead->y, 0, 1e-14) << name;
        // Straight behind lies on the seam of a picture by longitude: at its right-hand side,
        // except in Panini's, which sends it to infinity.
        const bool behindHasImage =
            p == TProjection::Orthographic || (IsCylindrical(p) && p != TProjection::Panini);
        EXPECT_EQ(Picture(PointAt(kPi, 0, 5)).has_value(), behindHasImage) << name;
        EXPECT_EQ(Picture(PointAt(kPi / 2, 0.3L, 5)).has_value(), p != TProjection::Rectilinear)
            << name;
    }
}

// With g = sin the general formula gives today's picture: the sphere point seen straight on.
TEST_F(ProjectionTest, OrthographicFormulaReproducesTodaysPicture) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> angle(-400, 400), coordinate(-20, 20), distance(0.2, 30);
    for (int n = 0; n < 2000; ++n) {
        view.SetWindow(-4, 7, -7, 4);
        view.SetViewpoint(view.Eye, angle(random), angle(random), distance(random));
        const TPoint3D p{coordinate(random), coordinate(random), coordinate(random), 1};
        TPoint3D onSphere;
        view.SphereProject(p, onSphere);
        TPoint2D today;
        view.Project2D(onSphere, today);
        const auto q = Picture(p);
        ASSERT_TRUE(q);
        // Well under a pixel: a pixel is 11 / 500 world units here.
        ASSERT_NEAR(q->x, today.x, 1e-12 * (1 + std::abs(today.x))) << n;
        ASSERT_NEAR(q->y, today.y, 1e-12 * (1 + std::abs(today.y))) << n;
    }
}

// g(theta) = theta + O(theta^3) in all five: near the centre their pictures agree, and the
// difference shrinks with the cube of the angle.
TEST_F(ProjectionTest, AllProjectionsAgreeNearTheCentre) {
    view.SetWindow(-4, 7, -7, 4);
    view.SetViewpoint(view.Eye, 20, 30, 9);
    for (const long double theta : {0.05L, 0.01L, 0.001L}) {
        for (const long double phi : {0.0L, 0.7L, 2.0L, 4.0L}) {
            view.Projection = TProjection::Orthographic;
            const auto o = Picture(PointAt(theta, phi));
            ASSERT_TRUE(o);
            for (const TProjection p : kProjections) {
                view.Projection = p;
                const auto q = Picture(PointAt(theta, phi));
                ASSERT_TRUE(q);
                const double apart = std::hypot(q->x - o->x, q->y - o->y);
                // tan - sin, the widest gap, is theta^3 / 2 + theta^5 / 8 + ...
                EXPECT_LE(apart, 0.5 * 8 * std::pow(theta, 3) * (1 + theta * theta) + 1e-14)
                    << ProjectionName(p) << " at " << static_cast<double>(theta);
            }
        }
    }
    // A small box straight ahead is drawn at the same places to a hundredth of a pixel.
    TBox box;
    const double corners[4][2] = {{-0.1, -0.1}, {0.1, -0.1}, {0.1, 0.1}, {-0.1, 0.1}};
    for (int i = 0; i < 4; ++i) {
        box.vertex[i] = {corners[i][0], corners[i][1], -0.1, 1};
        box.vertex[i + 4] = {corners[i][0], corners[i][1], 0.1, 1};
    }
    view.SetWindow(-1, 1, -1, 1);
    view.Projection = TProjection::Orthographic;
    view.Smooth = true; // the orthographic picture through the same sampling as the others
    view.ClearImage(255, 255, 255);
    view.DrawBox(box, 255, 0, 0);
    const TDrawnPaths orthographic = view.Drawn;
    view.Smooth = false;
    for (const TProjection p : kProjections) {
        view.Projection = p;
        view.ClearImage(255, 255, 255);
        view.DrawBox(box, 255, 0, 0);
        ASSERT_EQ(view.Drawn.PathCount(), 12) << ProjectionName(p);
        for (int k = 0; k < view.Drawn.PathCount(); ++k) {
            const TDrawnPaths::Path& path = view.Drawn.PathAt(k);
            ASSERT_GE(path.count, 2);
            const TPoint2D& a = view.Drawn.PointAt(path.first);
            const TPoint2D& b = view.Drawn.PointAt(path.first + path.count - 1);
            const TDrawnPaths::Path& ref = orthographic.PathAt(k);
            const TPoint2D& ra = orthographic.PointAt(ref.first);
            const TPoint2D& rb = orthographic.PointAt(ref.first + ref.count - 1);
            EXPECT_NEAR(a.x, ra.x, 0.01) << ProjectionName(p) << " edge " << k;
            EXPECT_NEAR(a.y, ra.y, 0.01) << ProjectionName(p) << " edge " << k;
            EXPECT_NEAR(b.x, rb.x, 0.01) << ProjectionName(p) << " edge " << k;
            EXPECT_NEAR(b.y, rb.y, 0.01) << ProjectionName(p) << " edge " << k;
        }
    }
}

// Seen from a horizontal angle of 45 degrees, swapping x and y mirrors the picture about its
// vertical centre line, in every projection; the drawn picture of a box symmetric under the swap
// is its own mirror image, guides included.
TEST_F(ProjectionTest, AViewDownALineOfSymmetryGivesASymmetricPicture) {
    std::mt19937 random(5);
    std::uniform_real_distribution<double> coordinate(-12, 12);
    TBox box;
    const double corners[4][2] = {{-1, -1}, {3, -1}, {3, 3}, {-1, 3}};
    for (int i = 0; i < 4; ++i) {
        box.vertex[i] = {corners[i][0], corners[i][1], -2, 1};
        box.vertex[i + 4] = {corners[i][0] * 0.5, corners[i][1] * 0.5, 2.5, 1};
    }
    for (const double beta : {0.0, 25.0}) {
        view.SetWindow(-10, 10, -10, 10); // the centre on pixel column 250
        view.SetViewpoint(view.Eye, 45, beta, 7);
        for (const TProjection p : kProjections) {
            view.Projection = p;
            const std::string name = ProjectionName(p);
            for (int n = 0; n < 200; ++n) {
                const TPoint3D a{coordinate(random), coordinate(random), coordinate(random), 1};
                const TPoint3D mirrored{a.y, a.x, a.z, 1};
                const auto q = Picture(a), m = Picture(mirrored);
                ASSERT_EQ(q.has_value(), m.has_value()) << name;
                if (!q)
                    continue;
                const double scale = 1e-11 * (1 + std::hypot(q->x, q->y));
                ASSERT_NEAR(m->x, -q->x, scale) << name;
                ASSERT_NEAR(m->y, q->y, scale) << name;
            }
            for (const bool smooth : {false, true}) {
                view.Smooth = smooth;
                view.Guides = true;
                view.ClearImage(255, 255, 255);
                view.DrawBox(box, 255, 0, 0);
                view.Guides = false;
                // Bresenham's rounding is not mirror-symmetric: a pixel may move by one.
                int lines = 0;
                for (int y = 0; y < 500; ++y)
                    for (int x = 1; x < 500; ++x) {
                        if (IsWhite(x, y))
                            continue;
                        ++lines;
                        bool found = false;
                        for (int dy = -1; dy <= 1 && !found; ++dy)
                            for (int dx = -1; dx <= 1 && !found; ++dx) {
                                const int mx = 500 - x + dx, my = y + dy;
                                found =
                                    mx >= 0 && mx < 500 && my >= 0 && my < 500 && !IsWhite(mx, my);
                            }
                        ASSERT_TRUE(found) << name << (smooth ? " smooth" : "") << " at " << x
                                           << ", " << y << ", beta " << beta;
                    }
                EXPECT_GT(lines, 500) << name;
            }
            view.Smooth = false;
        }
    }
}

// Linear perspective keeps straight lines straight: every sample drawn of an edge lies on the
// line through the edge's first and last drawn points, for random boxes and views.
TEST_F(ProjectionTest, RectilinearSamplesOfAnEdgeAreCollinear) {
    std::mt19937 random(3);
    std::uniform_real_distribution<double> coordinate(-6, 6), angle(-180, 180), distance(1.5, 20);
    view.Projection = TProjection::Rectilinear;
    int checked = 0;
    for (int n = 0; n < 300; ++n) {
        TBox box;
        for (TPoint3D& v : box.vertex)
            v = {coordinate(random), coordinate(random), coordinate(random), 1};
        view.SetWindow(-6, 6, -6, 6);
        view.SetViewpoint(view.Eye, angle(random), angle(random) / 2, distance(random));
        view.Smooth = n % 2 == 1;
        view.ClearImage(255, 255, 255);
        view.DrawBox(box, 255, 0, 0);
        for (int k = 0; k < view.Drawn.PathCount(); ++k) {
            const TDrawnPaths::Path& path = view.Drawn.PathAt(k);
            const TPoint2D& a = view.Drawn.PointAt(path.first);
            const TPoint2D& b = view.Drawn.PointAt(path.first + path.count - 1);
            const double length = std::hypot(b.x - a.x, b.y - a.y);
            if (length < 1)
                continue;
            for (int i = 1; i + 1 < path.count; ++i) {
                const TPoint2D& c = view.Drawn.PointAt(path.first + i);
                const double off =
                    std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / length;
                ASSERT_LE(off, 0.5) << "case " << n << ", path " << k << ", sample " << i;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 1000);
}

// Stereographic projection keeps circles circles: the images of the directions at one angle
// from any axis lie on one circle.
TEST_F(ProjectionTest, StereographicImagesOfACircleOfDirectionsLieOnACircle) {
    std::mt19937 random(17);
    std::uniform_real_distribution<long double> unit(-1, 1), opening(0.05L, 1.4L);
    view.SetWindow(-4, 7, -7, 4);
    view.SetViewpoint(view.Eye, 20, 30, 9);
    view.Projection = TProjection::Stereographic;
    const ReferenceFrame f = Frame();
    for (int n = 0; n < 200; ++n) {
        // An axis, two unit vectors at right angles to it, and the cone's half opening.
        long double axis[3] = {unit(random), unit(random), unit(random)};
        const long double norm =
            std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
        for (long double& c : axis)
            c /= norm;
        long double u[3] = {axis[1], -axis[0], 0};
        if (std::abs(axis[2]) > 0.9L) {
            u[0] = 0;
            u[1] = axis[2];
            u[2] = -axis[1];
        }
        const long double un = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
        for (long double& c : u)
            c /= un;
        const long double w[3] = {axis[1] * u[2] - axis[2] * u[1], axis[2] * u[0] - axis[0] * u[2],
                                  axis[0] * u[1] - axis[1] * u[0]};
        const long double alpha = opening(random);
        std::vector<TPoint2D> images;
        for (int k = 0; k < 12; ++k) {
            const long double phi = 2 * kPi * k / 12;
            TPoint3D p;
            long double q[3];
            for (int i = 0; i < 3; ++i)
                q[i] = f.eye[i] +
                       2 * (std::cos(alpha) * axis[i] +
                            std::sin(alpha) * (std::cos(phi) * u[i] + std::sin(phi) * w[i]));
            p = {static_cast<double>(q[0]), static_cast<double>(q[1]), static_cast<double>(q[2]),
                 1};
            if (const auto image = Picture(p))
                images.push_back(*image);
        }
        ASSERT_GE(images.size(), 11u);
        // The circle through the first three images.
        const TPoint2D a = images[0], b = images[4], c = images[8];
        const double d = 2 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
        const double a2 = a.x * a.x + a.y * a.y, b2 = b.x * b.x + b.y * b.y,
                     c2 = c.x * c.x + c.y * c.y;
        const double cx = (a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d;
        const double cy = (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d;
        const double radius = std::hypot(a.x - cx, a.y - cy);
        if (radius > 1e4)
            continue; // a circle through (nearly) straight behind: its image is a line
        for (const TPoint2D& q : images)
            ASSERT_NEAR(std::hypot(q.x - cx, q.y - cy), radius, 1e-7 * (1 + radius)) << n;
    }
}

} // namespace
