#include "engine_fixture.h"

namespace {

TEST_F(ViewWindowTest, WorkedBoxEdgesStartPassAndEndWhereExpected) {
    SetInitialView();
    const TBox box = InitialBox();
    for (int e = 0; e < 12; ++e) {
        view.DrawSegment(box.vertex[kEdges[e][0]], box.vertex[kEdges[e][1]], 255, 0, 0);
        EXPECT_EQ(SamplePixel(0), kWorkedBox[e].first) << "edge " << e + 1;
        EXPECT_EQ(SamplePixel(10), kWorkedBox[e].eleventh) << "edge " << e + 1;
        EXPECT_EQ(SamplePixel(20), kWorkedBox[e].last) << "edge " << e + 1;
    }
}

TEST_F(ViewWindowTest, DrawBoxPaintsAllTwelveEdgesInPureRed) {
    SetInitialView();
    view.DrawBox(InitialBox(), 255, 0, 0);
    for (const EdgePixels& edge : kWorkedBox) {
        EXPECT_TRUE(IsRed(edge.first)) << edge.first;
        EXPECT_TRUE(IsRed(edge.eleventh)) << edge.eleventh;
        EXPECT_TRUE(IsRed(edge.last)) << edge.last;
    }
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 500; ++x)
            ASSERT_TRUE(IsWhite(x, y) || IsRed({x, y})) << x << ", " << y;
    // The buffers hold the last edge, D to D', and the pen rests on D'.
    EXPECT_EQ(SamplePixel(20), (Pixel{397, 122}));
    EXPECT_EQ(view.Image->GetCanvas().PenPos().x, 397);
    EXPECT_EQ(view.Image->GetCanvas().PenPos().y, 122);
}

TEST_F(ViewWindowTest, AllEqualVerticesPaintNothing) {
    SetInitialView();
    TBox box;
    for (TPoint3D& v : box.vertex)
        v = {1, 2, 3, 1};
    view.DrawBox(box, 255, 0, 0);
    EXPECT_EQ(CountNotWhite(), 0);
}

// A fault in edge k leaves edges 1 to k - 1 drawn in full and nothing after.
TEST_F(ViewWindowTest, FaultInAnEdgeKeepsTheEdgesBeforeIt) {
    SetInitialView();
    TBox box = InitialBox();
    box.vertex[2] = view.Eye; // C on the eye: edge 3 (C to D) starts on it
    EXPECT_EQ(FaultOf([&] { view.DrawBox(box, 255, 0, 0); }), "Floating point division by zero");

    ExposedView reference;
    reference.SetImageSize(500, 500);
    reference.ClearImage(255, 255, 255);
    reference.SetWindow(-4, 7, -7, 4);
    reference.SetViewpoint(reference.Eye, 20, 30, 9);
    for (int e = 0; e < 2; ++e)
        reference.DrawSegment(box.vertex[kEdges[e][0]], box.vertex[kEdges[e][1]], 255, 0, 0);
    for (int y = 0; y < 500; ++y)
        ASSERT_EQ(
            std::memcmp(view.Image->Picture().Row(y), reference.Image->Picture().Row(y), 1500), 0)
            << "row " << y;
    EXPECT_GT(CountNotWhite(), 0);
}

} // namespace
