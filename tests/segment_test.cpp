#include <cmath>
#include <cstring>
#include <vector>

#include "engine_fixture.h"

namespace {

TEST_F(ViewWindowTest, WorkedEdgeFollowsItsTwentyOnePixels) {
    SetInitialView();
    const TBox box = InitialBox();
    view.DrawSegment(box.vertex[0], box.vertex[1], 255, 0, 0);
    const auto& expected = kFirstEdge;
    for (int i = 0; i < 21; ++i) {
        EXPECT_EQ(SamplePixel(i), expected[i]) << "sample " << i;
        // Every point of the polyline but its last is painted.
        EXPECT_EQ(IsRed(expected[i]), i < 20) << "sample " << i;
    }
    EXPECT_EQ(view.Image->GetCanvas().PenPos().x, 103);
    EXPECT_EQ(view.Image->GetCanvas().PenPos().y, 391);
    // The accumulated parameter ends one unit in the last place above 1.
    EXPECT_EQ(view.SpacePoints[20].x, std::nextafter(5.0, 6.0));
    EXPECT_NEAR(view.SpherePoints[0].x, 1.73, 0.005);
    EXPECT_NEAR(view.SpherePoints[0].y, 0.63, 0.005);
    EXPECT_NEAR(view.SpherePoints[0].z, -0.85, 0.005);
    TPoint2D onPlane;
    view.Project2D(view.SpherePoints[0], onPlane);
    EXPECT_NEAR(onPlane.x, 0.00, 0.005);
    EXPECT_NEAR(onPlane.y, -1.65, 0.005);
    // Only the first 21 entries of each buffer are used.
    EXPECT_EQ(view.SpacePoints[21].x, 0.0);
    EXPECT_EQ(view.SpherePoints[800].z, 0.0);
}

TEST_F(ViewWindowTest, SphereProjectionPutsThePointAtRadiusFromTheEye) {
    SetInitialView();
    TPoint3D q{0, 0, 0, 42};
    view.SphereProject({3, -4, 12, 0}, q);
    const double d = std::hypot(q.x - view.Eye.x, q.y - view.Eye.y, q.z - view.Eye.z);
    EXPECT_NEAR(d, 8, 1e-12); // |Eye| - 1
    EXPECT_EQ(q.w, 42);       // only x, y and z are written
}

// A distance of 1 puts every sample on the eye's own pixel; below 1 the sphere's radius is
// negative and the samples land behind the eye.
TEST_F(ViewWindowTest, CentreDistancesOneAndAHalf) {
    const TBox box = InitialBox();
    view.SetWindow(-4, 7, -7, 4);
    view.SetViewpoint(view.Eye, 20, 30, 1);
    view.DrawSegment(box.vertex[0], box.vertex[1], 255, 0, 0);
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(SamplePixel(i), (Pixel{182, 182})) << i;
    EXPECT_EQ(CountNotWhite(), 0);

    view.SetViewpoint(view.Eye, 20, 30, 0.5);
    view.DrawSegment(box.vertex[0], box.vertex[1], 255, 0, 0);
    EXPECT_EQ(SamplePixel(0), (Pixel{182, 164}));
    EXPECT_EQ(SamplePixel(20), (Pixel{189, 163}));
    EXPECT_TRUE(IsRed({182, 164}));
}

TEST_F(ViewWindowTest, ZeroLengthSegmentTakesTwentyOneSamplesAndPaintsNothing) {
    SetInitialView();
    view.DrawSegment({1, 1, 1, 1}, {1, 1, 1, 1}, 255, 0, 0);
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(view.SpacePoints[i].x, 1.0) << i;
    EXPECT_EQ(CountNotWhite(), 0);
}

TEST_F(ViewWindowTest, SampleOnTheEyeFaultsBeforeAnythingIsDrawn) {
    SetInitialView();
    const TPoint3D eye = view.Eye;
    EXPECT_EQ(FaultOf([&] {
                  view.DrawSegment({0, 0, 0, 1}, eye, 255, 0, 0);
              }),
              "no fault"); // t ends just above 1: the last sample misses the eye by a hair
    view.ClearImage(255, 255, 255);
    EXPECT_EQ(FaultOf([&] {
                  view.DrawSegment(eye, {0, 0, 0, 1}, 255, 0, 0);
              }),
              "Floating point division by zero");
    EXPECT_EQ(CountNotWhite(), 0);
    EXPECT_EQ(view.SpacePoints[0].x, eye.x);
}

// A point that lands beyond the 32-bit pixel range stops the polyline there; the lines up to
// the sample before it stay, and the pen rests on that sample.
TEST_F(ViewWindowTest, PixelFaultPartWayLeavesTheLinesBeforeIt) {
    view.SetWindow(-4e-7, 4e-7, -4e-7, 4e-7); // 6.25e8 pixels per world unit
    view.SetViewpoint(view.Eye, 20, 30, 9);
    EXPECT_EQ(FaultOf([&] {
                  view.DrawSegment({0, 0, 0, 1}, {0, 0, 20, 1}, 255, 0, 0);
              }),
              "Invalid floating point operation");

    // All samples were stored before painting; find the first that has no pixel.
    std::vector<Pixel> pixels;
    for (int i = 0; i < 21; ++i) {
        try {
            pixels.push_back(SamplePixel(i));
        } catch (const platform::FloatFault&) {
            break;
        }
    }
    ASSERT_GT(pixels.size(), 2u);
    ASSERT_LT(pixels.size(), 21u);
    platform::Raster expected;
    expected.Reset(500, 500);
    for (int y = 0; y < 500; ++y)
        std::fill(expected.Row(y), expected.Row(y) + 1500, 255);
    platform::Canvas canvas(expected);
    canvas.SetPenColor(255);
    canvas.MoveTo(pixels[0].x, pixels[0].y);
    for (std::size_t i = 1; i < pixels.size(); ++i)
        canvas.LineTo(pixels[i].x, pixels[i].y);
    for (int y = 0; y < 500; ++y)
        ASSERT_EQ(std::memcmp(view.Image->Picture().Row(y), expected.Row(y), 1500), 0) << y;
    EXPECT_GT(CountNotWhite(), 0);
    EXPECT_EQ(view.Image->GetCanvas().PenPos().x, pixels.back().x);
    EXPECT_EQ(view.Image->GetCanvas().PenPos().y, pixels.back().y);
}

} // namespace
