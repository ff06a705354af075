#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <utility>

#include "canvas.h"
#include "raster.h"

using platform::Canvas;
using platform::Raster;

namespace {

using PixelSet = std::set<std::pair<int, int>>;

constexpr std::uint32_t kRed = 255;

// Pixels whose bytes differ from the white background.
PixelSet Painted(const Raster& raster) {
    PixelSet pixels;
    for (int y = 0; y < raster.Height(); ++y)
        for (int x = 0; x < raster.Width(); ++x) {
            const std::uint8_t* p = raster.Row(y) + 3 * x;
            if (p[0] != 255 || p[1] != 255 || p[2] != 255)
                pixels.insert({x, y});
        }
    return pixels;
}

Raster WhiteRaster(int width, int height) {
    Raster raster;
    raster.Reset(width, height);
    for (int y = 0; y < height; ++y)
        std::fill(raster.Row(y), raster.Row(y) + 3 * width, 255);
    return raster;
}

PixelSet DrawLine(int width, int height, int x0, int y0, int x1, int y1) {
    Raster raster = WhiteRaster(width, height);
    Canvas canvas(raster);
    canvas.SetPenColor(kRed);
    canvas.MoveTo(x0, y0);
    canvas.LineTo(x1, y1);
    return Painted(raster);
}

TEST(Raster, RowsArePaddedToFourBytesAndStartZero) {
    Raster raster;
    raster.Reset(5, 2);
    EXPECT_EQ(raster.BytesPerLine(), 16u);
    EXPECT_EQ(raster.Row(1) - raster.Row(0), 16);
    EXPECT_EQ(raster.Row(1)[14], 0);
    raster.Reset(500, 500);
    EXPECT_EQ(raster.BytesPerLine(), 1500u);
}

TEST(Canvas, PenColourIsStoredBlueGreenRed) {
    Raster raster = WhiteRaster(4, 4);
    Canvas canvas(raster);
    canvas.SetPenColor(0x112233); // red 0x33, green 0x22, blue 0x11
    canvas.MoveTo(0, 0);
    canvas.LineTo(2, 0);
    const std::uint8_t* p = raster.Row(0);
    EXPECT_EQ(p[0], 0x11);
    EXPECT_EQ(p[1], 0x22);
    EXPECT_EQ(p[2], 0x33);
}

TEST(Canvas, PaintsUpToButNotIncludingTheTarget) {
    EXPECT_EQ(DrawLine(10, 10, 1, 2, 4, 2), (PixelSet{{1, 2}, {2, 2}, {3, 2}}));
    EXPECT_EQ(DrawLine(10, 10, 4, 2, 1, 2), (PixelSet{{4, 2}, {3, 2}, {2, 2}}));
    EXPECT_EQ(DrawLine(10, 10, 0, 0, 0, 3), (PixelSet{{0, 0}, {0, 1}, {0, 2}}));
    EXPECT_EQ(DrawLine(10, 10, 0, 0, 3, 3), (PixelSet{{0, 0}, {1, 1}, {2, 2}}));
    // A shallow line steps once it is halfway to the next row.
    EXPECT_EQ(DrawLine(10, 10, 0, 0, 4, 2), (PixelSet{{0, 0}, {1, 1}, {2, 1}, {3, 2}}));
}

TEST(Canvas, LineOntoTheCurrentPositionPaintsNothingAndMovesOn) {
    Raster raster = WhiteRaster(10, 10);
    Canvas canvas(raster);
    canvas.MoveTo(3, 3);
    canvas.LineTo(3, 3);
    EXPECT_TRUE(Painted(raster).empty());
    canvas.LineTo(5, 3);
    EXPECT_EQ(Painted(raster), (PixelSet{{3, 3}, {4, 3}}));
    EXPECT_EQ(canvas.PenPos().x, 5);
}

// Every line paints, for each step i along its longer axis short of the target, the pixel whose
// offset on the other axis is i minor / major rounded half up, and nothing else.
TEST(Canvas, WalkPaintsTheRoundedOffsetOfEveryStep) {
    constexpr int kSize = 64;
    std::mt19937 random(20261216);
    std::uniform_int_distribution<int> coordinate(0, kSize - 1);
    for (int n = 0; n < 3000; ++n) {
        const int x0 = coordinate(random), y0 = coordinate(random);
        const int x1 = coordinate(random), y1 = coordinate(random);
        const int dx = x1 - x0, dy = y1 - y0;
        const bool xMajor = std::abs(dx) >= std::abs(dy);
        const int major = xMajor ? std::abs(dx) : std::abs(dy);
        const int minor = xMajor ? std::abs(dy) : std::abs(dx);
        const int su = (xMajor ? dx : dy) < 0 ? -1 : 1, sv = (xMajor ? dy : dx) < 0 ? -1 : 1;
        PixelSet expected;
        for (int i = 0; i < major; ++i) {
            const int k = (2 * i * minor + major) / (2 * major);
            const int u = (xMajor ? x0 : y0) + su * i, v = (xMajor ? y0 : x0) + sv * k;
            expected.insert(xMajor ? std::pair{u, v} : std::pair{v, u});
        }
        ASSERT_EQ(DrawLine(kSize, kSize, x0, y0, x1, y1), expected)
            << "(" << x0 << ", " << y0 << ") to (" << x1 << ", " << y1 << ")";
    }
}

// Clipping paints exactly the pixels that the same line paints, inside the raster, when it is
// drawn whole on a larger raster.
TEST(Canvas, ClippingKeepsExactlyTheUnclippedPixels) {
    constexpr int kSize = 12, kMargin = 40, kBig = kSize + 2 * kMargin;
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> coordinate(-kMargin, kSize + kMargin - 1);
    for (int n = 0; n < 3000; ++n) {
        const int x0 = coordinate(random), y0 = coordinate(random);
        const int x1 = coordinate(random), y1 = coordinate(random);
        PixelSet expected;
        for (const auto& [x, y] :
             DrawLine(kBig, kBig, x0 + kMargin, y0 + kMargin, x1 + kMargin, y1 + kMargin)) {
            if (x >= kMargin && x < kMargin + kSize && y >= kMargin && y < kMargin + kSize)
                expected.insert({x - kMargin, y - kMargin});
        }
        ASSERT_EQ(DrawLine(kSize, kSize, x0, y0, x1, y1), expected)
            << "(" << x0 << ", " << y0 << ") to (" << x1 << ", " << y1 << ")";
    }
}

// Endpoints anywhere in the 32-bit range: the walk starts where the raster begins.
TEST(Canvas, HugeCoordinatesDrawOnlyTheVisiblePart) {
    PixelSet row6;
    for (int x = 0; x < 500; ++x)
        row6.insert({x, 6});
    // y goes from 5 to 7 over 4e9 columns: it is 6 across the whole picture.
    EXPECT_EQ(DrawLine(500, 500, -2000000000, 5, 2000000000, 7), row6);

    PixelSet column0;
    for (int y = 0; y < 500; ++y)
        column0.insert({0, y});
    EXPECT_EQ(DrawLine(500, 500, 0, 2147483647, 0, -2147483647 - 1), column0);

    PixelSet diagonal;
    for (int i = 0; i < 500; ++i)
        diagonal.insert({i, i});
    EXPECT_EQ(DrawLine(500, 500, -2000000000, -2000000000, 2000000000, 2000000000), diagonal);

    // Passing beside the raster paints nothing.
    EXPECT_TRUE(DrawLine(500, 500, -2000000000, -10, 2000000000, -1).empty());

    // A walk over every step would take some 4e9 steps a line: these thousand lines end only
    // because the walk starts and stops at the raster's edges.
    Raster raster = WhiteRaster(500, 500);
    Canvas canvas(raster);
    canvas.SetPenColor(kRed);
    for (int n = 0; n < 1000; ++n) {
        canvas.MoveTo(-2147483647 - 1, n);
        canvas.LineTo(2147483647, 2 * n - 300);
    }
    EXPECT_FALSE(Painted(raster).empty());
}

TEST(Canvas, EachLineToAsksForARepaint) {
    struct Counter : platform::RepaintListener {
        int marks = 0;
        void MarkForRepaint() override { ++marks; }
    } counter;
    Raster raster = WhiteRaster(4, 4);
    Canvas canvas(raster, &counter);
    canvas.MoveTo(0, 0);
    EXPECT_EQ(counter.marks, 0);
    canvas.LineTo(3, 3);
    canvas.LineTo(3, 3);
    EXPECT_EQ(counter.marks, 2);
}

} // namespace
