/*
 * Checks the drawing window's widgets and rasters: the zeroed state of a fresh TDraw3D, the size
 * and place of the picture, the byte order and repaint of a clear, and the switch to Fit to Window
 * and back. The first test builds its own object; the others use the fixture's view and expect its
 * 500 by 500 picture to be there already. Geometry is read from Panel and Image, pixels from the
 * raster behind Image.
 */
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <cstring>

#include "engine_fixture.h"

namespace {

TEST(ViewWindowCreation, EveryEngineFieldStartsAtZero) {
    const TDraw3D view;
    EXPECT_EQ(view.Red + view.Green + view.Blue, 0);
    const double scalars[] = {view.Distance, view.ScaleX,  view.ScaleY,  view.ShiftX,  view.ShiftY,
                              view.X1,       view.X2,      view.Y1,      view.Y2,      view.Eye.x,
                              view.Eye.y,    view.Eye.z,   view.Eye.w,   view.AxisX.x, view.AxisX.y,
                              view.AxisY.x,  view.AxisY.y, view.AxisZ.x, view.AxisZ.y};
    for (const double value : scalars)
        EXPECT_EQ(value, 0.0);
    const TPoint3D zero{};
    for (int i = 0; i < TDraw3D::kBufferSize; ++i) {
        // Comparing bytes is stricter than comparing values: a negative zero equals 0.0 but would
        // fail here.
        ASSERT_EQ(std::memcmp(&view.SpacePoints[i], &zero, sizeof zero), 0) << i;
        ASSERT_EQ(std::memcmp(&view.SpherePoints[i], &zero, sizeof zero), 0) << i;
    }
    EXPECT_TRUE(view.MemoryImage->isHidden());
}

TEST_F(ViewWindowTest, SetImageSizeGivesA500By500RasterShownOnePixelIn) {
    EXPECT_EQ(view.Panel->size(), QSize(500, 500));
    EXPECT_EQ(view.Panel->pos(), QPoint(0, 0));
    EXPECT_EQ(view.Panel->lineWidth(), 1);
    EXPECT_EQ(view.Panel->frameShadow(), QFrame::Raised);
    // The image covers x and y from 1 to 500 while its parent panel ends at 499, so Qt clips the
    // raster's last column and row.
    EXPECT_EQ(view.Image->geometry(), QRect(1, 1, 500, 500));
    EXPECT_EQ(view.Image->parentWidget(), view.Panel);
    EXPECT_FALSE(view.Image->isHidden());
    EXPECT_EQ(view.Image->Picture().Width(), 500);
    EXPECT_EQ(view.Image->Picture().Height(), 500);
    EXPECT_TRUE(view.MemoryImage->isHidden());
    EXPECT_EQ(view.MemoryImage->Picture().Width(), 0);
}

TEST_F(ViewWindowTest, ClearImageWritesBlueGreenRedInMemory) {
    struct Case {
        std::uint8_t red, green, blue;
    };
    // Unequal channels expose a swapped order: {1, 2, 3} must lie in memory as 3, 2, 1, whereas
    // white alone would pass in any order.
    for (const Case c : {Case{255, 0, 0}, Case{0, 0, 255}, Case{1, 2, 3}, Case{255, 255, 255}}) {
        view.ClearImage(c.red, c.green, c.blue);
        const platform::Raster& raster = view.Image->Picture();
        for (int y = 0; y < raster.Height(); ++y) {
            const std::uint8_t* row = raster.Row(y);
            for (int x = 0; x < raster.Width(); ++x)
                ASSERT_TRUE(row[3 * x] == c.blue && row[3 * x + 1] == c.green &&
                            row[3 * x + 2] == c.red)
                    << "pixel (" << x << ", " << y << ")";
        }
    }
}

// The repaint request is what keeps the screen equal to the raster after a Start command that
// fails before its first line: without it the old picture stayed on the screen.
TEST_F(ViewWindowTest, ClearImageMarksTheImageForRepainting) {
    view.show();
    // Delivers the paints caused by showing the window before the probe is installed, so that they
    // are not counted.
    QCoreApplication::processEvents();
    struct Probe : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            paints += event->type() == QEvent::Paint;
            // Returning false lets the event go on to the image, which still paints itself.
            return false;
        }
    } probe;
    view.Image->installEventFilter(&probe);
    view.ClearImage(255, 255, 255);
    QCoreApplication::processEvents();
    EXPECT_GE(probe.paints, 1);
    view.Image->removeEventFilter(&probe);
}

} // namespace

namespace {

// Fit to Window puts the picture over the whole client area, panel border included, and makes a
// new raster only when the client area's size differs from the raster's; off, the picture is the
// start-up one again.
TEST_F(ViewWindowTest, FitToWindowPlacesThePictureOverTheClientArea) {
    view.resize(640, 360);
    EXPECT_FALSE(view.FollowClientArea()) << "followed without Fit to Window";
    EXPECT_EQ(view.Image->geometry(), QRect(1, 1, 500, 500));

    EXPECT_TRUE(view.SetFitsWindow(true));
    EXPECT_TRUE(view.FitsWindow());
    EXPECT_EQ(view.Panel->geometry(), QRect(0, 0, 640, 360));
    EXPECT_EQ(view.Image->geometry(), QRect(0, 0, 640, 360));
    EXPECT_EQ(view.Image->Picture().Width(), 640);
    EXPECT_EQ(view.Image->Picture().Height(), 360);
    // The first row's address stands for the raster: if it is unchanged after the next call, the
    // pixels were not reallocated.
    const std::uint8_t* pixels = view.Image->Picture().Row(0);
    EXPECT_FALSE(view.FollowClientArea());
    EXPECT_EQ(view.Image->Picture().Row(0), pixels);
    view.resize(641, 360);
    EXPECT_TRUE(view.FollowClientArea());
    EXPECT_EQ(view.Image->Picture().Width(), 641);

    EXPECT_TRUE(view.SetFitsWindow(false));
    EXPECT_EQ(view.Panel->geometry(), QRect(0, 0, 500, 500));
    EXPECT_EQ(view.Image->geometry(), QRect(1, 1, 500, 500));
    EXPECT_EQ(view.Image->Picture().Width(), 500);
    EXPECT_EQ(view.Image->Picture().Height(), 500);
    // The result tells whether the mode changed, so switching off a second time gives false.
    EXPECT_FALSE(view.SetFitsWindow(false));
}

} // namespace
