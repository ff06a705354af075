// The sharp picture: the drawing at the screen's device pixels, whatever the scale factor the
// test runs at (QT_SCALE_FACTOR 1, 1.5 and 2 in CTest), its curves traced there and its lines
// antialiased, one device pixel wide unless a width is chosen.

#include <QImage>
#include <QLineEdit>
#include <QProgressDialog>
#include <QTimer>
#include <cmath>
#include <cstring>
#include <memory>

#include "drawing_progress.h"
#include "panel_fixture.h"

namespace {

// How much of the pixel a red line covers, from 0 (white) to 1 (red): red stays 255, and green
// and blue fall with the coverage.
double RedCoverage(const QImage& image, int x, int y) {
    const QRgb pixel = image.pixel(x, y);
    return (255 - qGreen(pixel)) / 255.0;
}

// A pixel a line covers nearly whole.
bool StrongRed(const QImage& image, int x, int y) {
    return RedCoverage(image, x, y) >= 0.75;
}

// Whether (x, y) lies within `reach` pixels of an end of a recorded path, where lines meet.
bool NearAnEnd(const TPathRecord& drawn, double x, double y, double reach) {
    for (int p = 0; p < drawn.PathCount(); ++p) {
        const TDrawnPaths::Path& path = drawn.PathAt(p);
        for (const int i : {path.first, path.first + path.count - 1}) {
            const TPoint2D& end = drawn.PointAt(i);
            if (std::hypot(end.x - x, end.y - y) <= reach)
                return true;
        }
    }
    return false;
}

// The 2 x 2 blocks of pixels that a line covers nearly whole, away from the ends of the paths of
// `drawn` (in the image's pixels), where lines meet: a line one device pixel wide has none there,
// a picture scaled up from fewer pixels has them all along its lines.
int StrongBlocks(const QImage& image, const TPathRecord& drawn) {
    int blocks = 0;
    for (int y = 0; y + 1 < image.height(); ++y)
        for (int x = 0; x + 1 < image.width(); ++x)
            blocks += StrongRed(image, x, y) && StrongRed(image, x + 1, y) &&
                      StrongRed(image, x, y + 1) && StrongRed(image, x + 1, y + 1) &&
                      !NearAnEnd(drawn, x, y, 4);
    return blocks;
}

// The area the lines cover, in device pixels.
double CoveredArea(const QImage& image) {
    double area = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            area += RedCoverage(image, x, y);
    return area;
}

// The raster as an image, scaled up pixel for pixel to the given size: what a screen shows of a
// picture that is not sharp.
QImage RasterScaledTo(const platform::Raster& raster, QSize size) {
    const QImage image(raster.Row(0), raster.Width(), raster.Height(),
                       static_cast<qsizetype>(raster.BytesPerLine()), QImage::Format_BGR888);
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

bool RedNear(const platform::Raster& raster, int x, int y, int reach) {
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const int cx = x + dx, cy = y + dy;
            if (cx >= 0 && cy >= 0 && cx < raster.Width() && cy < raster.Height() &&
                IsRedAt(raster, cx, cy))
                return true;
        }
    return false;
}

bool CoveredNear(const QImage& image, int x, int y, int reach) {
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const int cx = x + dx, cy = y + dy;
            if (image.rect().contains(cx, cy) && RedCoverage(image, cx, cy) > 0.2)
                return true;
        }
    return false;
}

class SharpPictureTest : public PanelTest {
protected:
    const QImage& Sharp() const { return Draw3D->Image->SharpPicture(); }
    double Ratio() const { return Draw3D->Image->devicePixelRatioF(); }
    QSize DeviceSize() const {
        return {static_cast<int>(std::ceil(500 * Ratio() - 1e-9)),
                static_cast<int>(std::ceil(500 * Ratio() - 1e-9))};
    }
};

TEST_F(SharpPictureTest, OffTheRasterIsShownAndOnItsDrawingAtDevicePixels) {
    ClickStart();
    const QByteArray plain = Picture();
    EXPECT_FALSE(Draw3D->Image->ShowsSharp());
    EXPECT_TRUE(Sharp().isNull());

    panel->SetSharp(true, TSharpPicture::kDevicePixel);
    EXPECT_TRUE(Draw3D->Image->ShowsSharp());
    EXPECT_EQ(Sharp().size(), DeviceSize());
    EXPECT_DOUBLE_EQ(Sharp().devicePixelRatio(), Ratio());
    // The raster stays the picture of record, as Start drew it.
    EXPECT_EQ(Picture(), plain);

    panel->SetSharp(false, TSharpPicture::kDevicePixel);
    EXPECT_FALSE(Draw3D->Image->ShowsSharp());
    EXPECT_TRUE(Sharp().isNull());
    EXPECT_EQ(panel->Sharp().Drawing(), nullptr);
    EXPECT_EQ(Picture(), plain);
}

// Lines one device pixel wide, where the raster's lines are, at any scale factor; scaled up, the
// raster would show blocks of 2 x 2 along its lines.
TEST_F(SharpPictureTest, LinesAreOneDevicePixelWideWhereTheRastersAre) {
    panel->SetSharp(true, TSharpPicture::kDevicePixel);
    ClickStart();
    const platform::Raster& raster = Draw3D->Image->Picture();
    ASSERT_GT(CountNotWhite(raster), 0);
    const TPathRecord& deviceDrawn = *panel->Sharp().Drawing();
    EXPECT_EQ(StrongBlocks(Sharp(), deviceDrawn), 0);
    if (Ratio() >= 1.5) {
        EXPECT_GT(StrongBlocks(RasterScaledTo(raster, DeviceSize()), deviceDrawn), 100);
    }

    const double ratio = Ratio();
    for (int y = 0; y < Sharp().height(); ++y)
        for (int x = 0; x < Sharp().width(); ++x)
            if (StrongRed(Sharp(), x, y)) {
                const int column = static_cast<int>((x + 0.5) / ratio);
                const int row = static_cast<int>((y + 0.5) / ratio);
                ASSERT_TRUE(RedNear(raster, column, row, 1)) << x << ", " << y;
            }
    for (int y = 0; y < raster.Height(); ++y)
        for (int x = 0; x < raster.Width(); ++x)
            if (IsRedAt(raster, x, y)) {
                const int column = static_cast<int>((x + 0.5) * ratio);
                const int row = static_cast<int>((y + 0.5) * ratio);
                ASSERT_TRUE(CoveredNear(Sharp(), column, row, static_cast<int>(ratio) + 1))
                    << x << ", " << y;
            }
}

// Smooth curves are traced at the device pixels, as a picture of that many pixels is: a picture
// scaled up from the 500 px polyline would stray from them by more than a quarter pixel.
TEST_F(SharpPictureTest, SmoothCurvesAreTracedAtTheDevicePixels) {
    Draw3D->Smooth = true;
    Draw3D->Guides = true;
    panel->SetSharp(true, TSharpPicture::kDevicePixel);
    ClickStart();
    const TPathRecord* device = panel->Sharp().Drawing();
    ASSERT_NE(device, nullptr);

    TDraw3D reference;
    reference.SetImageSize(DeviceSize().width(), DeviceSize().height());
    reference.CopyChoices(*Draw3D);
    panel->DrawInto(reference, false);
    ASSERT_EQ(device->PathCount(), reference.Drawn.PathCount());
    int points = 0;
    for (int p = 0; p < reference.Drawn.PathCount(); ++p) {
        const TDrawnPaths::Path& path = reference.Drawn.PathAt(p);
        ASSERT_EQ(device->PathAt(p).count, path.count) << "path " << p;
        for (int i = path.first; i < path.first + path.count; ++i) {
            ASSERT_EQ(device->PointAt(i).x, reference.Drawn.PointAt(i).x);
            ASSERT_EQ(device->PointAt(i).y, reference.Drawn.PointAt(i).y);
        }
        points += path.count;
    }
    int rasterPoints = 0;
    for (int p = 0; p < Draw3D->Drawn.PathCount(); ++p)
        rasterPoints += Draw3D->Drawn.PathAt(p).count;
    if (Ratio() >= 1.5) {
        EXPECT_GT(points, rasterPoints);
    }
}

// A width of 1, 2 or 3 logical pixels covers that many times the device pixels per logical
// pixel of line; the thinnest, one device pixel.
TEST_F(SharpPictureTest, LineWidthsAreInLogicalPixels) {
    ClickStart();
    double area[TSharpPicture::kMaxLineWidth + 1] = {};
    for (int width = 0; width <= TSharpPicture::kMaxLineWidth; ++width) {
        panel->SetSharp(true, width);
        EXPECT_EQ(panel->Sharp().LineWidth(), width);
        area[width] = CoveredArea(Sharp());
    }
    ASSERT_GT(area[0], 0);
    EXPECT_NEAR(area[1] / area[0], Ratio(), 0.2 * Ratio());
    EXPECT_NEAR(area[2] / area[1], 2, 0.3);
    EXPECT_NEAR(area[3] / area[1], 3, 0.45);
    // Outside the choices, the thinnest.
    panel->SetSharp(true, 7);
    EXPECT_EQ(panel->Sharp().LineWidth(), TSharpPicture::kDevicePixel);
}

// A fault stops the sharp picture where it stops the raster's: one box, and the picture white.
TEST_F(SharpPictureTest, AFaultIsReportedOnceAndTheSharpPictureStopsToo) {
    panel->SetSharp(true, TSharpPicture::kDevicePixel);
    ClickStart();
    ASSERT_GT(CoveredArea(Sharp()), 0);
    Type(panel->EditX1, "7");
    const auto box = CaptureErrorBox([&] { ClickStart(); });
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, "Floating point division by zero.");
    EXPECT_TRUE(AllWhite());
    EXPECT_EQ(CoveredArea(Sharp()), 0);
    EXPECT_TRUE(Draw3D->Image->ShowsSharp());
}

} // namespace

// A scene of more lines than the view window's record holds is traced anew for the sharp picture
// and gathered whole, at any scale factor: the sharp picture loses no grid and no box.
TEST_F(SharpPictureTest, ADrawingOfMoreLinesThanTheRecordHoldsIsSharpWhole) {
    panel->SetSharp(true, TSharpPicture::kDevicePixel);
    panel->SetShapes(WithOverfullGrids(panel->Shapes()));
    ClickStart();
    EXPECT_TRUE(Draw3D->Drawn.Overflowed());
    EXPECT_TRUE(Draw3D->Image->ShowsSharp());
    const TPathRecord* sharp = panel->Sharp().Drawing();
    ASSERT_NE(sharp, nullptr);
    EXPECT_FALSE(sharp->Overflowed());
    // Every grid line, and the box's 12 edges last, in red.
    EXPECT_GE(sharp->PathCount(), 9 * 2000 + 12);
    int red = 0;
    for (int p = sharp->PathCount() - 12; p < sharp->PathCount(); ++p)
        red += sharp->PathAt(p).color == 255 && sharp->PathAt(p).shape == 0;
    EXPECT_EQ(red, 12);
}

namespace {

bool SameRaster(const platform::Raster& a, const platform::Raster& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        if (std::memcmp(a.Row(y), b.Row(y), static_cast<std::size_t>(a.Width()) * 3) != 0)
            return false;
    return true;
}

} // namespace

// The sharp picture's tracing is the second half of a long drawing, under the same dialog: the
// user who cancels once the raster is drawn, while the sharp picture is still traced, gets both
// pictures and the texts as they were before.
TEST_F(SharpPictureTest, ACancelWhileTheSharpPictureIsTracedKeepsThePicturesBefore) {
    TDrawingProgress::SetShowAfter(0);
    panel->SetSharp(true, TSharpPicture::kDevicePixel);
    // Long enough to tell its progress many times over in each half, on any machine.
    panel->SetShapes(WithOverfullGrids(WithOverfullGrids(WithOverfullGrids(panel->Shapes()))));
    Type(panel->EditAlfa, QStringLiteral("40"));
    ClickStart();
    platform::Raster turned;
    turned.Reset(Draw3D->Image->Picture().Width(), Draw3D->Image->Picture().Height());
    for (int y = 0; y < turned.Height(); ++y)
        std::memcpy(turned.Row(y), Draw3D->Image->Picture().Row(y),
                    static_cast<std::size_t>(turned.Width()) * 3);
    Type(panel->EditAlfa, QStringLiteral("30"));
    ClickStart();
    const QByteArray before = Picture();
    const QImage sharpBefore = Sharp().copy();
    ASSERT_TRUE(Draw3D->Image->ShowsSharp());

    // Cancels the dialog once the raster holds the whole new picture.
    bool cancelledAfterTheRaster = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QProgressDialog*>(widget);
            if (dialog && dialog->isVisible() && !cancelledAfterTheRaster &&
                SameRaster(Draw3D->Image->Picture(), turned)) {
                cancelledAfterTheRaster = true;
                dialog->cancel();
            }
        }
    });
    watch.start(2);
    Type(panel->EditAlfa, QStringLiteral("40"));
    const QStringList textsBefore = FieldTexts(*panel);
    ClickStart();
    watch.stop();
    TDrawingProgress::SetShowAfter(500);

    ASSERT_TRUE(cancelledAfterTheRaster) << "no dialog stood once the raster was drawn";
    EXPECT_EQ(Picture(), before);
    EXPECT_TRUE(Draw3D->Image->ShowsSharp());
    EXPECT_EQ(Sharp(), sharpBefore);
    EXPECT_EQ(FieldTexts(*panel), textsBefore);
    EXPECT_TRUE(panel->DrawingCancelled());
}
