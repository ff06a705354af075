#include <cmath>
#include <random>

#include "engine_fixture.h"

namespace {

constexpr double kTolerance = 1e-11;

struct Axes {
    double xx, xy, yx, yy, zy;
};

void ExpectAxes(const TDraw3D& view, const Axes& expected, const std::string& label) {
    EXPECT_NEAR(view.AxisX.x, expected.xx, kTolerance) << label;
    EXPECT_NEAR(view.AxisX.y, expected.xy, kTolerance) << label;
    EXPECT_NEAR(view.AxisY.x, expected.yx, kTolerance) << label;
    EXPECT_NEAR(view.AxisY.y, expected.yy, kTolerance) << label;
    EXPECT_EQ(view.AxisZ.x, 0.0) << label;
    EXPECT_NEAR(view.AxisZ.y, expected.zy, kTolerance) << label;
}

TEST_F(ViewWindowTest, InitialViewpoint) {
    view.SetViewpoint(view.Eye, 20, 30, 9);
    EXPECT_NEAR(view.Eye.x, 7.32417913214, kTolerance);
    EXPECT_NEAR(view.Eye.y, 2.66578319453, kTolerance);
    EXPECT_NEAR(view.Eye.z, 4.5, kTolerance);
    ExpectAxes(view,
               {-0.342020143326, -0.469846310393, 0.939692620786, -0.171010071663, 0.866025403784},
               "20, 30");

    TPoint2D q;
    for (const double w : {0.0, 1.0, -7.0}) {
        view.Project2D({1, 2, 3, w}, q);
        EXPECT_NEAR(q.x, 1.53736509825, kTolerance);
        EXPECT_NEAR(q.y, 1.78620975763, kTolerance);
    }
}

// Inside 0 < horizontal <= 360 and 0 < vertical < 180 these are the listed values of the
// folding construction the axes used to be built with.
TEST_F(ViewWindowTest, ViewpointsInsideTheUsualRange) {
    struct Case {
        double alfa, beta;
        Axes axes;
    };
    const Case cases[] = {
        {100,
         30,
         {-0.984807753012, 0.0868240888335, -0.173648177667, -0.492403876506, 0.866025403784}},
        {200, 60, {0.342020143326, 0.813797681349, -0.939692620786, 0.296198132726, 0.5}},
        {300, 30, {0.866025403784, -0.25, 0.5, 0.433012701892, 0.866025403784}},
        {135, 120, {-0.707106781187, 0.612372435696, -0.707106781187, -0.612372435696, -0.5}},
        {180, 45, {0, 0.707106781187, -1, 0, 0.707106781187}},
        {20, 90, {-0.342020143326, -0.939692620786, 0.939692620786, -0.342020143326, 0}},
    };
    for (const Case& c : cases) {
        view.SetViewpoint(view.Eye, c.alfa, c.beta, 9);
        ExpectAxes(view, c.axes, std::to_string(c.alfa) + ", " + std::to_string(c.beta));
    }
}

// The folding construction divided by zero at 0 degrees and failed a square root next to
// multiples of 90, and outside the usual range it drew a view from somewhere else. Now these
// give the true view from the eye.
TEST_F(ViewWindowTest, ViewpointsThatUsedToFaultOrLie) {
    const double s20 = std::sin(20 * M_PI / 180), c20 = std::cos(20 * M_PI / 180);
    const double s45 = std::sqrt(0.5);
    struct Case {
        double alfa, beta;
        Axes axes;
    };
    const Case cases[] = {
        {0, 30, {0, -0.5, 1, 0, 0.866025403784}},
        {90, 30, {-1, 0, 0, -0.5, 0.866025403784}},
        {180, 30, {0, 0.5, -1, 0, 0.866025403784}},
        {270, 30, {1, 0, 0, 0.5, 0.866025403784}},
        {360, 30, {0, -0.5, 1, 0, 0.866025403784}},
        {20, 0, {-s20, 0, c20, 0, 1}},
        // Below the horizon: the picture is seen from below, not the mirror of the view above.
        {45, -20, {-s45, s45 * 0.342020143326, s45, s45 * 0.342020143326, 0.939692620786}},
        // A negative horizontal angle looks from negative y.
        {-20, 30, {s20, -c20 * 0.5, c20, s20 * 0.5, 0.866025403784}},
        // 400 degrees is 40 degrees.
        {400,
         30,
         {-0.642787609687, -0.383022221559, 0.766044443119, -0.321393804843, 0.866025403784}},
    };
    for (const Case& c : cases) {
        const std::string label = std::to_string(c.alfa) + ", " + std::to_string(c.beta);
        ASSERT_NO_THROW(view.SetViewpoint(view.Eye, c.alfa, c.beta, 9)) << label;
        ExpectAxes(view, c.axes, label);
    }
}

// For any angles the picture's right direction, its up direction and the direction towards the
// eye form a right-handed orthonormal frame: the picture is the view from the eye.
TEST_F(ViewWindowTest, AxesFormTheFrameOfTheEyeForAnyAngle) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> angle(-1000, 1000);
    for (int n = 0; n < 2000; ++n) {
        const double alfa = angle(random), beta = angle(random);
        view.SetViewpoint(view.Eye, alfa, beta, 9);
        const double right[3] = {view.AxisX.x, view.AxisY.x, view.AxisZ.x};
        const double up[3] = {view.AxisX.y, view.AxisY.y, view.AxisZ.y};
        const double toEye[3] = {view.Eye.x / 9, view.Eye.y / 9, view.Eye.z / 9};
        const double cross[3] = {right[1] * up[2] - right[2] * up[1],
                                 right[2] * up[0] - right[0] * up[2],
                                 right[0] * up[1] - right[1] * up[0]};
        auto dot = [](const double* a, const double* b) {
            return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
        };
        const std::string label = std::to_string(alfa) + ", " + std::to_string(beta);
        ASSERT_NEAR(dot(right, right), 1, 1e-12) << label;
        ASSERT_NEAR(dot(up, up), 1, 1e-12) << label;
        ASSERT_NEAR(dot(right, up), 0, 1e-12) << label;
        for (int i = 0; i < 3; ++i)
            ASSERT_NEAR(cross[i], toEye[i], 1e-12) << label;
    }
}

TEST_F(ViewWindowTest, HugeAnglesDoNotFaultButInfiniteOnesDo) {
    EXPECT_NO_THROW(view.SetViewpoint(view.Eye, 1e300, -1e300, 9));
    const TPoint3D eyeBefore = view.Eye;
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(FaultOf([&] { view.SetViewpoint(view.Eye, inf, 30, 9); }),
              "Invalid floating point operation");
    EXPECT_EQ(view.Eye.x, eyeBefore.x); // the fault comes before the eye is written
}

} // namespace
