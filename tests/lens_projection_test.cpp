// The lens dial: where it places known directions, where its images run off to infinity or fold,
// its agreement with the five named projections at k = 1, 1/2, 0, -1/2 and -1, and views from
// inside a large box at the values between, where the edges run through those breaks and folds.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "projection_reference.h"
#include "segment_pieces.h"

namespace {

constexpr long double kPi = 3.14159265358979323846264338327950288L;

// The red pixels of the view's picture.
std::vector<Pixel> RedPixels(const platform::Raster& raster) {
    std::vector<Pixel> red;
    for (int y = 0; y < raster.Height(); ++y)
        for (int x = 0; x < raster.Width(); ++x)
            if (IsRedAt(raster, x, y))
                red.push_back({x, y});
    return red;
}

// How many pixels of `from` have no pixel of `to` among their eight neighbours or themselves.
int FartherThanAPixel(const std::vector<Pixel>& from, const std::vector<Pixel>& to, int width,
                      int height) {
    std::vector<char> marked(static_cast<std::size_t>(width) * height, 0);
    for (const Pixel& p : to)
        marked[static_cast<std::size_t>(p.y) * width + p.x] = 1;
    int far = 0;
    for (const Pixel& p : from) {
        bool near = false;
        for (int dy = -1; dy <= 1 && !near; ++dy)
            for (int dx = -1; dx <= 1 && !near; ++dx) {
                const int x = p.x + dx, y = p.y + dy;
                near = x >= 0 && y >= 0 && x < width && y < height &&
                       marked[static_cast<std::size_t>(y) * width + x];
            }
        far += near ? 0 : 1;
    }
    return far;
}

class LensProjectionTest : public ViewWindowTest {
protected:
    void TearDown() override {
        view.Smooth = false;
        view.LensK = 0;
        view.Projection = TProjection::Orthographic;
    }
    // The point 3 units from the eye at the angle theta from the view (degrees) and the azimuth
    // psi around it, counterclockwise from the picture's right; the view is level along the x
    // axis from distance 9 (R = 8): right is y, up is z and forward is -x.
    static TPoint3D AtAngles(long double theta, long double psi) {
        const long double t = theta * kPi / 180, p = psi * kPi / 180;
        // Exact zeros straight ahead and behind, which rounding would push aside.
        const long double s = theta == 180 || theta == 0 ? 0 : std::sin(t);
        const long double c = theta == 90 ? 0 : std::cos(t);
        return {static_cast<double>(9 - 3 * c), static_cast<double>(3 * s * std::cos(p)),
                static_cast<double>(3 * s * std::sin(p)), 1};
    }
};

TEST_F(LensProjectionTest, KnownDirectionsLandAtRTimesG) {
    struct Row {
        double k;
        long double theta, psi;
        std::optional<long double> g; // nothing where the direction has no image
    };
    const long double root3 = std::sqrt(3.0L);
    const Row table[] = {
        {1, 45, 30, 1},
        {1, 89, 0, std::tan(89 * kPi / 180)},
        {1, 90, 0, std::nullopt},
        {1, 135, 0, std::nullopt},
        {0.75, 60, -45, 4.0L / 3},
        {0.75, 119, 200, std::tan(0.75L * 119 * kPi / 180) / 0.75L},
        {0.75, 121, 0, std::nullopt},
        {0.5, 90, 90, 2},
        {0.5, 180, 0, std::nullopt},
        {0.25, 120, 10, 4 / root3},
        {0.25, 180, 0, std::nullopt}, // straight behind: a whole circle
        {0, 90, 120, kPi / 2},
        {0, 0, 0, 0},
        {-0.5, 90, -90, std::sqrt(2.0L)},
        {-0.75, 120, 45, 4.0L / 3}, // the fold, farthest from the centre
        {-0.75, 150, 45, std::sin(0.75L * 150 * kPi / 180) / 0.75L},
        {-1, 150, 0, 0.5},
        {-1, 180, 0, 0}, // straight behind folds onto the centre
        {0.3, 0, 0, 0},
    };
    view.SetWindow(-4, 7, -7, 4);
    view.SetViewpoint(view.Eye, 0, 0, 9);
    view.Projection = TProjection::Lens;
    for (const Row& row : table) {
        view.LensK = row.k;
        const std::string label = "k " + std::to_string(row.k) + " at " +
                                  std::to_string(static_cast<double>(row.theta)) + ", " +
                                  std::to_string(static_cast<double>(row.psi));
        TPoint2D q;
        const bool shown = view.PicturePoint(AtAngles(row.theta, row.psi), q);
        ASSERT_EQ(shown, row.g.has_value()) << label;
        if (!shown)
            continue;
        const long double p = row.psi * kPi / 180;
        const double tolerance = 1e-12 * (1 + static_cast<double>(*row.g));
        EXPECT_NEAR(q.x, static_cast<double>(8 * *row.g * std::cos(p)), tolerance) << label;
        EXPECT_NEAR(q.y, static_cast<double>(8 * *row.g * std::sin(p)), tolerance) << label;
    }
    // The eye itself has no image at any k, and finding so raises no fault.
    for (const double k : {-1.0, -0.5, 0.0, 0.3, 1.0}) {
        view.LensK = k;
        TPoint2D q;
        EXPECT_FALSE(view.PicturePoint(view.Eye, q)) << k;
        EXPECT_EQ(platform::detail::X87Status() & platform::detail::kFaults, 0) << k;
    }
}

// A segment through the cone of directions 120 degrees or more from the view (k = +-3/4): above
// 1/2 the image breaks there, below -1/2 it folds there.
TEST_F(LensProjectionTest, PiecesBreakAndFoldWhereTheConeLies) {
    struct Case {
        const char* name;
        TVector start, step; // in the view's frame
        double k;
        int count;
        long double ends[4]; // first and last of each piece
        int folds;
        long double fold[2];
    };
    // The cone at 120 degrees: z <= -n / 2. Along (1, 0, 1) + t (0, 0, -4) it is entered at
    // z = -1 / tan 60; along (-2, 1/2, -1) + t (4, 0, 0) it holds |x| <= sqrt(2.75).
    const long double enter = (1 + 1 / std::sqrt(3.0L)) / 4;
    const long double across = std::sqrt(2.75L);
    const long double in = (2 - across) / 4, out = (2 + across) / 4;
    const Case cases[] = {
        {"into the cone", {1, 0, 1}, {0, 0, -4}, 0.75, 1, {0, enter}, 0, {}},
        {"across the cone", {-2, 0.5L, -1}, {4, 0, 0}, 0.75, 2, {0, in, out, 1}, 0, {}},
        {"into the cone", {1, 0, 1}, {0, 0, -4}, -0.75, 1, {0, 1}, 1, {enter}},
        {"across the cone", {-2, 0.5L, -1}, {4, 0, 0}, -0.75, 1, {0, 1}, 2, {in, out}},
        {"beside the cone", {-2, 3, -1}, {4, 0, 0}, 0.75, 1, {0, 1}, 0, {}},
        {"across the eye's plane", {1, 0, 1}, {0, 0, -4}, 1, 1, {0, 0.25L}, 0, {}},
        {"across the eye's plane", {1, 0, 1}, {0, 0, -4}, -1, 1, {0, 1}, 1, {0.25L}},
        {"across the cone", {-2, 0.5L, -1}, {4, 0, 0}, 0.5, 1, {0, 1}, 0, {}},
    };
    for (const Case& c : cases) {
        const std::string label = std::string(c.name) + ", k " + std::to_string(c.k);
        TPictureMapping mapping;
        mapping.Set(TProjection::Lens, {9, 0, 0, 1}, {0, 0}, {1, 0}, {0, 1}, 10, 10, 250, 250, 1,
                    c.k);
        TPiece pieces[kMaxPieces];
        const int count = SegmentPieces(mapping, c.start, c.step, 1, pieces);
        ASSERT_EQ(count, c.count) << label;
        for (int i = 0; i < count; ++i) {
            // Each end within a hair of where it should be, and on the side with an image.
            const long double first = c.ends[2 * i], last = c.ends[2 * i + 1];
            EXPECT_NEAR(static_cast<double>(pieces[i].first), static_cast<double>(first), 1e-9)
                << label;
            EXPECT_NEAR(static_cast<double>(pieces[i].last), static_cast<double>(last), 1e-9)
                << label;
            EXPECT_GE(pieces[i].first, first) << label;
            EXPECT_LE(pieces[i].last, last) << label;
        }
        int folds = 0;
        for (int i = 0; i < count; ++i)
            for (int f = 0; f < pieces[i].folds; ++f, ++folds)
                EXPECT_NEAR(static_cast<double>(pieces[i].fold[f]),
                            static_cast<double>(c.fold[folds]), 1e-15)
                    << label;
        EXPECT_EQ(folds, c.folds) << label;
    }
}

// At the five named points, with smooth curves, the dial's picture and the named projection's
// lie within a pixel of each other both ways: from outside the box and from inside one.
TEST_F(LensProjectionTest, TheNamedPointsDrawTheNamedProjections) {
    struct Named {
        double k;
        TProjection projection;
    };
    const Named named[] = {{1, TProjection::Rectilinear},
                           {0.5, TProjection::Stereographic},
                           {0, TProjection::Equidistant},
                           {-0.5, TProjection::Equisolid},
                           {-1, TProjection::Orthographic}};
    struct Scene {
        const char* name;
        TBox box;
        double x1, x2, y1, y2, alfa, beta, distance;
    };
    const Scene scenes[] = {
        {"the box from outside", InitialBox(), -4, 7, -7, 4, 20, 30, 9},
        {"inside a large box", LargeBoxAroundTheEye(), -8, 8, -8, 8, 20, 10, 3}};
    view.Smooth = true;
    for (const Scene& scene : scenes) {
        view.SetWindow(scene.x1, scene.x2, scene.y1, scene.y2);
        view.SetViewpoint(view.Eye, scene.alfa, scene.beta, scene.distance);
        for (const Named& n : named) {
            const std::string label = std::string(scene.name) + ", " + ProjectionName(n.projection);
            view.Projection = n.projection;
            view.ClearImage(255, 255, 255);
            ASSERT_NO_THROW(view.DrawBox(scene.box, 255, 0, 0)) << label;
            const std::vector<Pixel> expected = RedPixels(view.Image->Picture());
            view.Projection = TProjection::Lens;
            view.LensK = n.k;
            view.ClearImage(255, 255, 255);
            ASSERT_NO_THROW(view.DrawBox(scene.box, 255, 0, 0)) << label;
            EXPECT_FALSE(FaultFlagsPending()) << label;
            const std::vector<Pixel> dial = RedPixels(view.Image->Picture());
            EXPECT_GT(expected.size(), 300u) << label;
            EXPECT_EQ(FartherThanAPixel(dial, expected, 500, 500), 0) << label;
            EXPECT_EQ(FartherThanAPixel(expected, dial, 500, 500), 0) << label;
        }
    }
}

// Between the named points, from inside a large box, the edges pass the cone where the image
// runs off to infinity (k > 1/2) or folds (k < -1/2), and straight behind: nothing faults, every
// smooth chord lies within a quarter pixel of the true image, and no red pixel strays.
TEST_F(LensProjectionTest, ViewsFromInsideALargeBox) {
    const TBox box = LargeBoxAroundTheEye();
    struct ViewCase {
        double alfa, beta;
    };
    for (const double k : {0.9, 0.75, 0.6, 0.25, -0.25, -0.6, -0.75, -0.9}) {
        for (const ViewCase v : {ViewCase{0, 0}, ViewCase{20, 10}, ViewCase{-110, -25}}) {
            view.SetWindow(-8, 8, -8, 8);
            view.SetViewpoint(view.Eye, v.alfa, v.beta, 3); // R = 2
            view.Projection = TProjection::Lens;
            view.LensK = k;
            const ReferenceProjection reference(view, TProjection::Lens);
            const NearestCurve nearest(reference.DenseBox(box), 0.5L, 500, 500, 8);
            for (const bool smooth : {false, true}) {
                const std::string label = "k " + std::to_string(k) +
                                          (smooth ? ", smooth" : ", 21 samples") + ", view " +
                                          std::to_string(v.alfa);
                view.Smooth = smooth;
                view.ClearImage(255, 255, 255);
                ASSERT_NO_THROW(view.DrawBox(box, 255, 0, 0)) << label;
                EXPECT_FALSE(FaultFlagsPending()) << label;
                const std::vector<Pixel> red = RedPixels(view.Image->Picture());
                EXPECT_GT(red.size(), 300u) << label;
                if (!smooth)
                    continue;
                // As for the projections by longitude: half a pixel beside the line between
                // chord ends rounded to pixels, within a quarter pixel of the curve.
                for (const Pixel& p : red)
                    ASSERT_LE(nearest.Distance(p.x, p.y), 1.5L)
                        << label << ": red at " << p.x << ", " << p.y;
                EXPECT_LE(LargestStray(view.Drawn, nearest, 500, 500), 0.25L) << label;
            }
        }
    }
}

} // namespace
