#include "engine_fixture.h"

#include <cmath>
#include <memory>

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

namespace {

// The record holds one path of 21 samples per edge drawn; those of the worked box's first `worked`
// edges round to the pixels the lines start and end on.
void ExpectRecordMatchesPixels(const TDrawnPaths& drawn, int edges, int worked) {
    ASSERT_EQ(drawn.PathCount(), edges);
    for (int p = 0; p < drawn.PathCount(); ++p) {
        const TDrawnPaths::Path& path = drawn.PathAt(p);
        EXPECT_EQ(path.count, 21) << "edge " << p + 1;
        EXPECT_EQ(path.color, 255u);
        if (p >= worked)
            continue;
        const TPoint2D& first = drawn.PointAt(path.first);
        const TPoint2D& last = drawn.PointAt(path.first + path.count - 1);
        EXPECT_EQ((Pixel{static_cast<int>(std::nearbyint(first.x)),
                         static_cast<int>(std::nearbyint(first.y))}),
                  kWorkedBox[p].first);
        EXPECT_EQ((Pixel{static_cast<int>(std::nearbyint(last.x)),
                         static_cast<int>(std::nearbyint(last.y))}),
                  kWorkedBox[p].last);
    }
}

TEST_F(ViewWindowTest, DrawnPathsFollowThePixelsAndEndWithAFault) {
    SetInitialView();
    view.DrawBox(InitialBox(), 255, 0, 0);
    ExpectRecordMatchesPixels(view.Drawn, 12, 12);

    view.ClearImage(255, 255, 255);
    EXPECT_EQ(view.Drawn.PathCount(), 0);
    TBox box = InitialBox();
    box.vertex[2] = view.Eye; // edge 3 faults before its first pixel; edge 2 ends near the eye
    EXPECT_EQ(FaultOf([&] { view.DrawBox(box, 255, 0, 0); }), "Floating point division by zero");
    ExpectRecordMatchesPixels(view.Drawn, 2, 1);
}

// A full record drops what does not fit and never writes past its storage.
TEST(DrawnPaths, DropsWhatDoesNotFit) {
    auto drawn = std::make_unique<TDrawnPaths>();
    for (int p = 0; p < TDrawnPaths::kMaxPaths + 5; ++p) {
        drawn->Begin(p, 0, 1);
        for (int i = 0; i < 30; ++i)
            drawn->Add(p, i);
    }
    int points = 0;
    for (int p = 0; p < drawn->PathCount(); ++p)
        points += drawn->PathAt(p).count;
    EXPECT_EQ(points, TDrawnPaths::kMaxPoints);
    const TDrawnPaths::Path& last = drawn->PathAt(drawn->PathCount() - 1);
    EXPECT_EQ(drawn->PointAt(last.first).x, drawn->PathCount() - 1);
}

} // namespace
