// The recorded labels painted as text onto the raster: beside their anchors on their sides, only
// when there are labels, and by every Start with the view's Labels on.
#include <QRect>
#include <string>

#include "label_painter.h"
#include "panel_fixture.h"
#include "picture_labels.h"

namespace {

// The bounding box of the pixels that are not white.
QRect InkBox(const platform::Raster& raster) {
    QRect box;
    for (int y = 0; y < raster.Height(); ++y)
        for (int x = 0; x < raster.Width(); ++x)
            if (!IsWhiteAt(raster, x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

platform::Raster WhiteRaster(int width, int height) {
    platform::Raster raster;
    raster.Reset(width, height);
    for (int y = 0; y < height; ++y)
        std::fill(raster.Row(y), raster.Row(y) + raster.BytesPerLine(), std::uint8_t{255});
    return raster;
}

// Each side puts the letters where it says, just outside the gap: the anchor (250, 250) is the
// centre of pixel (250, 250).
TEST(LabelPainter, LettersStandOnTheSideRecorded) {
    const struct {
        int sideX, sideY;
    } sides[] = {{1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}};
    for (const auto& side : sides) {
        SCOPED_TRACE(std::to_string(side.sideX) + ", " + std::to_string(side.sideY));
        platform::Raster raster = WhiteRaster(500, 500);
        TDrawnPaths drawn;
        drawn.AddLabel("AB'", 250, 250, side.sideX, side.sideY, 3, 12, 0);
        PaintLabels(raster, drawn);
        const QRect ink = InkBox(raster);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_GT(CountDark(raster), 10);
        // A capital of 12 pixels is about 9 high and the three letters some 20 wide.
        EXPECT_GE(ink.height(), 7);
        EXPECT_LE(ink.height(), 14);
        EXPECT_GE(ink.width(), 14);
        EXPECT_LE(ink.width(), 30);
        if (side.sideX > 0) {
            EXPECT_GE(ink.left(), 252);
        } else if (side.sideX < 0) {
            EXPECT_LE(ink.right(), 248);
        } else {
            EXPECT_TRUE(ink.left() < 250 && ink.right() > 250) << ink.left() << ".." << ink.right();
        }
        if (side.sideY > 0) {
            EXPECT_GE(ink.top(), 251);
        } else if (side.sideY < 0) {
            EXPECT_LE(ink.bottom(), 248);
        } else {
            EXPECT_TRUE(ink.top() < 250 && ink.bottom() > 250) << ink.top() << ".." << ink.bottom();
        }
    }
}

// A record without labels leaves the raster as it was, and a label is painted in its colour.
TEST(LabelPainter, OnlyLabelsArePaintedInTheirColours) {
    platform::Raster raster = WhiteRaster(100, 60);
    raster.Row(10)[30] = 7; // something already drawn
    const platform::Raster before = raster;
    TDrawnPaths drawn;
    drawn.Begin(1, 1, 255);
    drawn.Add(90, 50);
    drawn.AddCircle(50, 30, 4, 255);
    PaintLabels(raster, drawn);
    for (int y = 0; y < 60; ++y)
        ASSERT_TRUE(std::equal(raster.Row(y), raster.Row(y) + 300, before.Row(y))) << "row " << y;

    drawn.AddLabel("D", 50, 30, 1, 0, 3, 20, 255); // red
    PaintLabels(raster, drawn);
    int red = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x)
            red += IsRedAt(raster, x, y);
    EXPECT_GT(red, 10);
    EXPECT_EQ(CountDark(raster), 0);
}

// Start paints the names when the view's Labels is on, and only then: off, the picture is the
// plain one to the bit.
TEST_F(PanelTest, StartPaintsTheNamesWhenLabelsIsOn) {
    ClickStart();
    const QByteArray plain = Picture();
    EXPECT_EQ(CountDark(Draw3D->Image->Picture()), 0);

    Draw3D->Labels = true;
    ClickStart();
    EXPECT_EQ(Draw3D->Drawn.LabelCount(), 8);
    EXPECT_GT(CountDark(Draw3D->Image->Picture()), 8 * 10);
    // Beside A's image at (182, 257), towards the left, away from the box's middle.
    int nearA = 0;
    for (int y = 250; y < 265; ++y)
        for (int x = 165; x < 182; ++x)
            nearA += !IsWhiteAt(Draw3D->Image->Picture(), x, y) && !IsRed(x, y);
    EXPECT_GT(nearA, 5);
    // The edges stay as they were where no letter lies over them.
    int redLost = 0;
    const platform::Raster& labelled = Draw3D->Image->Picture();
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 500; ++x) {
            const char* p = plain.constData() + 1500 * y + 3 * x;
            const bool wasRed = p[0] == 0 && p[1] == 0 && static_cast<std::uint8_t>(p[2]) == 255;
            redLost += wasRed && !IsRedAt(labelled, x, y);
        }
    EXPECT_LT(redLost, 40);

    Draw3D->Labels = false;
    ClickStart();
    EXPECT_EQ(Picture(), plain);
    EXPECT_EQ(Draw3D->Drawn.LabelCount(), 0);
}

} // namespace
