// Fit to Window: the picture fills the view window's client area, is drawn again at every new
// size with the world window last set fitted to it, and gives back the start-up window and
// picture, bit for bit, when it is turned off.
#include <QByteArray>
#include <QScreen>
#include <QSignalSpy>
#include <cmath>

#include "fit_to_window.h"
#include "number_text.h"
#include "panel_fixture.h"
#include "worked_example.h"

namespace {

class FitTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        fit = new TFitToWindow(*panel, *Draw3D, Draw3D);
    }

    static QSize RasterSize() {
        const platform::Raster& raster = Draw3D->Image->Picture();
        return {raster.Width(), raster.Height()};
    }
    // Gives the view window's client area a new size, as a user's resize does, and lets the
    // event loop pass.
    static void ResizeView(QSize size) {
        Draw3D->resize(size);
        QCoreApplication::processEvents();
    }
    // The picture and the texts Start gives now.
    QByteArray StartPicture() {
        ClickStart();
        return WholePicture();
    }

    TFitToWindow* fit = nullptr;
};

// The picture covers the client area from its corner, at its size, as the window changes; off
// again, the window, its picture and the picture's pixels are those of start-up.
TEST_F(FitTest, FitFillsTheClientAreaAndOffGivesBackTheStartUpPicture) {
    ClickStart();
    const QByteArray startUp = Picture();
    ASSERT_EQ(Draw3D->size(), QSize(500, 500));

    fit->SetOn(true);
    EXPECT_TRUE(fit->IsOn());
    EXPECT_TRUE(Draw3D->FitsWindow());
    for (const QSize size : {QSize(800, 300), QSize(300, 700), QSize(1000, 1000)}) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        ResizeView(size);
        EXPECT_EQ(Draw3D->Image->geometry(), QRect(QPoint(0, 0), size));
        EXPECT_EQ(Draw3D->Panel->geometry(), QRect(QPoint(0, 0), size));
        EXPECT_EQ(RasterSize(), size);
        EXPECT_TRUE(OnlyWhiteAndRed());
        EXPECT_GT(CountNotWhite(Draw3D->Image->Picture()), 0);
    }

    fit->SetOn(false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(Draw3D->FitsWindow());
    EXPECT_EQ(Draw3D->size(), QSize(500, 500));
    EXPECT_EQ(Draw3D->Panel->geometry(), QRect(0, 0, 500, 500));
    EXPECT_EQ(Draw3D->Image->geometry(), QRect(1, 1, 500, 500));
    EXPECT_EQ(RasterSize(), QSize(500, 500));
    EXPECT_EQ(panel->EditY2->text(), "4.00");
    EXPECT_TRUE(Picture() == startUp) << "the picture after Fit is not the start-up one";
    EXPECT_TRUE(StartPicture() == startUp);

    // Off, a resize changes neither the picture nor its place, as it never did.
    ResizeView({700, 600});
    EXPECT_EQ(Draw3D->Image->geometry(), QRect(1, 1, 500, 500));
    EXPECT_TRUE(Picture() == startUp);
}

// Start after a new size draws the very picture the new size drew, and sets the window that the
// next sizes are fitted from.
TEST_F(FitTest, AStartAfterANewSizeDrawsTheSamePicture) {
    ClickStart();
    fit->SetOn(true);
    for (const QSize size : {QSize(800, 300), QSize(300, 700), QSize(1000, 1000)}) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        ResizeView(size);
        const QByteArray resized = WholePicture();
        EXPECT_TRUE(StartPicture() == resized);
    }
}

// The world window's texts at each size, worked out by hand from the start-up window, 11 x 11
// about (1.5, -1.5): one factor scales both sides, so that the window fills the picture along
// one direction and lies whole within it along the other. The ceiling a full screen used to cut
// off stays in sight.
TEST_F(FitTest, ANewSizeKeepsTheCentreAndTheWholeWindowLastSet) {
    struct Case {
        QSize size;
        const char *left, *right, *bottom, *top;
    };
    const Case cases[] = {
        {{1000, 500}, "-9.5", "12.5", "-7", "4.00"},       // 22 x 11
        {{550, 500}, "-4.55", "7.55", "-7", "4.00"},       // 12.1 x 11
        {{500, 1000}, "-4", "7", "-12.5", "9.50"},         // 11 x 22
        {{600, 500}, "-5.1", "8.1", "-7", "4.00"},         // 13.2 x 11
        {{900, 702}, "-5.55128", "8.55128", "-7", "4.00"}, // 11 x 900 / 702 wide
        {{1920, 1080},
         "-8.27778",
         "11.27778",
         "-7",
         "4.00"},                              // a seventh digit keeps it within 1e-6 of the width
        {{500, 500}, "-4", "7", "-7", "4.00"}, // the window set, text for text
    };
    ClickStart();
    fit->SetOn(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << " x " << c.size.height());
        ResizeView(c.size);
        EXPECT_EQ(panel->EditX1->text(), c.left);
        EXPECT_EQ(panel->EditX2->text(), c.right);
        EXPECT_EQ(panel->EditY1->text(), c.bottom);
        EXPECT_EQ(panel->EditY2->text(), c.top);
        EXPECT_EQ(Draw3D->Y2, platform::TextToNumber(c.top));
        // The set window lies within the one drawn, and the box keeps its shape.
        EXPECT_LE(Draw3D->X1, -4 + 1e-5);
        EXPECT_GE(Draw3D->X2, 7 - 1e-5);
        EXPECT_LE(Draw3D->Y1, -7 + 1e-5);
        EXPECT_GE(Draw3D->Y2, 4 - 0.005);
        EXPECT_NEAR(Draw3D->ScaleY, Draw3D->ScaleX, Draw3D->ScaleX * 1e-3);
        // It fills the picture along one direction at least.
        const bool fillsAcross = std::fabs(Draw3D->X2 - Draw3D->X1 - 11) < 1e-4;
        const bool fillsUp = std::fabs(Draw3D->Y2 - Draw3D->Y1 - 11) < 0.005;
        EXPECT_TRUE(fillsAcross || fillsUp);
    }
}

// Each size is fitted from the window last set, not from the size before: however the window
// went, back at the size the window was set for the fields hold their very texts again.
TEST_F(FitTest, ResizingBackGivesBackTheTextsOfTheWindowSet) {
    fit->SetOn(true);
    ResizeView({640, 480});
    Type(panel->EditX1, QStringLiteral("-4.123456789"));
    Type(panel->EditX2, QStringLiteral("7.000000001"));
    ClickStart();
    const QString texts[] = {panel->EditX1->text(), panel->EditX2->text(), panel->EditY1->text(),
                             panel->EditY2->text()};
    const QByteArray picture = WholePicture();
    for (const QSize size : {QSize(1000, 300), QSize(330, 900), QSize(641, 480), QSize(2000, 1500)})
        ResizeView(size);
    ResizeView({640, 480});
    EXPECT_EQ(panel->EditX1->text(), texts[0]);
    EXPECT_EQ(panel->EditX2->text(), texts[1]);
    EXPECT_EQ(panel->EditY1->text(), texts[2]);
    EXPECT_EQ(panel->EditY2->text(), texts[3]);
    EXPECT_TRUE(WholePicture() == picture);
}

// At twice the size in both directions the window shows the same world: every sample of the
// worked example lies, within a pixel, at twice its place.
TEST_F(FitTest, TheDrawnBoxScalesWithThePicture) {
    ClickStart();
    fit->SetOn(true);
    ResizeView({1000, 1000});
    ASSERT_EQ(panel->EditY2->text(), "4.00");
    const platform::Raster& raster = Draw3D->Image->Picture();
    const auto redNear = [&](Pixel p) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (IsRedAt(raster, 2 * p.x + dx, 2 * p.y + dy))
                    return true;
        return false;
    };
    for (const Pixel& p : kFirstEdge)
        EXPECT_TRUE(redNear(p)) << p.x << ", " << p.y;
    for (const EdgePixels& edge : kWorkedBox)
        for (const Pixel& p : {edge.first, edge.eleventh, edge.last})
            EXPECT_TRUE(redNear(p)) << p.x << ", " << p.y;
}

// However often the size changes before the event loop's next pass, the picture is drawn once,
// at the latest size; a size the raster has already is not drawn again.
TEST_F(FitTest, AResizeDrawsOncePerPassAtTheLatestSize) {
    ClickStart();
    fit->SetOn(true);
    QSignalSpy draws(fit, &TFitToWindow::Refitted);
    for (int width = 510; width <= 900; width += 30)
        Draw3D->resize(width, 400);
    EXPECT_EQ(draws.count(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(draws.count(), 1);
    EXPECT_EQ(RasterSize(), QSize(900, 400));
    EXPECT_TRUE(StartPicture() == WholePicture());

    // Away and back within one pass: the raster already has the size, and keeps its pixels.
    const std::uint8_t* pixels = Draw3D->Image->Picture().Row(0);
    Draw3D->resize(700, 400);
    Draw3D->resize(900, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(draws.count(), 1);
    EXPECT_EQ(Draw3D->Image->Picture().Row(0), pixels);
}

// A new size draws the view the picture showed: texts typed since the last Start wait for the
// next, and a field that holds no number yet is not reported.
TEST_F(FitTest, ANewSizeDrawsTheLastViewNotTextsTypedSince) {
    ClickStart();
    fit->SetOn(true);
    ResizeView({800, 450});
    const QByteArray before = WholePicture();
    Type(panel->EditAlfa, QStringLiteral("45"));
    Type(panel->EditD, QStringLiteral("1,5"));
    ResizeView({640, 480});
    EXPECT_EQ(panel->EditAlfa->text(), "45");
    const QByteArray resized = WholePicture();

    Type(panel->EditAlfa, QStringLiteral("20"));
    Type(panel->EditD, QStringLiteral("9"));
    EXPECT_TRUE(StartPicture() == resized) << "the new size drew the typed texts";
    ResizeView({800, 450});
    EXPECT_TRUE(WholePicture() == before);
}

// A world-window field being typed into still gets the top edge derived from it, as leaving it
// derives it, while the picture keeps the view it showed.
TEST_F(FitTest, TheTopEdgesFieldFollowsTheFieldsWhileThePictureKeepsItsView) {
    ClickStart();
    fit->SetOn(true);
    Type(panel->EditX2, QStringLiteral("18"));
    ResizeView({1100, 500});
    EXPECT_EQ(panel->EditY2->text(), "3.00"); // -7 + 500 x 22 / 1100
    EXPECT_EQ(panel->EditX2->text(), "18");
    // The start-up window fitted: 24.2 x 11 about (1.5, -1.5).
    EXPECT_DOUBLE_EQ(Draw3D->X2, 13.6);
    EXPECT_EQ(Draw3D->Y2, 4);
    Type(panel->EditX2, QStringLiteral("zz"));
    ResizeView({1000, 500});
    EXPECT_EQ(panel->EditY2->text(), "3.00"); // the refused field leaves it as it was
    EXPECT_EQ(Draw3D->X2, 12.5);
}

// Before any Start the picture is white at every size.
TEST_F(FitTest, BeforeAnyStartThePictureIsWhiteAtEverySize) {
    fit->SetOn(true);
    ResizeView({720, 380});
    EXPECT_EQ(RasterSize(), QSize(720, 380));
    EXPECT_TRUE(AllWhite());
    EXPECT_EQ(panel->EditY2->text(), "-1.19"); // -7 + 380 x 11 / 720
}

// A view that faults says so once at a new size, not at every size of a live resize; once a
// drawing has worked it says so again.
TEST_F(FitTest, AViewThatFaultsAtANewSizeSaysSoOnce) {
    fit->SetOn(true);
    Type(panel->EditX1, QStringLiteral("7")); // an empty world window
    ASSERT_TRUE(CaptureErrorBox([&] { ClickStart(); }));
    QStringList boxes;
    for (const QSize size : {QSize(600, 500), QSize(650, 500), QSize(700, 520)}) {
        const std::optional<ErrorBoxSeen> box = CaptureErrorBox([&] { ResizeView(size); });
        if (box)
            boxes << box->text;
    }
    EXPECT_EQ(boxes, QStringList{"Floating point division by zero."});
    EXPECT_TRUE(AllWhite());

    Type(panel->EditX1, QStringLiteral("-4"));
    ClickStart();
    ResizeView({720, 520});
    EXPECT_GT(CountNotWhite(Draw3D->Image->Picture()), 0);
    // The new size wrote the fitted right edge.
    Type(panel->EditX1, panel->EditX2->text());
    ASSERT_TRUE(CaptureErrorBox([&] { ClickStart(); }));
    EXPECT_TRUE(CaptureErrorBox([&] { ResizeView({600, 500}); }));
}

// Maximised and full screen, the picture is the whole client area; full screen turns Fit on,
// and Fit off leaves both for the 500 x 500 window and the window last set.
TEST_F(FitTest, MaximisedAndFullScreenThePictureFillsTheWindow) {
    ClickStart();
    const QByteArray startUp = Picture();
    const QRect screen = Draw3D->screen()->geometry();

    // The window system carries a new state out in its own time.
    const auto settled = [] {
        return QTest::qWaitFor([] { return RasterSize() == Draw3D->size(); });
    };
    fit->SetFullScreen(true);
    EXPECT_TRUE(fit->IsOn());
    EXPECT_TRUE(fit->IsFullScreen());
    EXPECT_TRUE(QTest::qWaitFor([&] { return Draw3D->size() == screen.size(); }));
    EXPECT_TRUE(settled());
    EXPECT_TRUE(StartPicture() == WholePicture());
    // That Start set the window the full screen shows.
    const QString left = panel->EditX1->text(), right = panel->EditX2->text();

    fit->SetFullScreen(false);
    Draw3D->showMaximized();
    EXPECT_TRUE(QTest::qWaitFor([] { return Draw3D->isMaximized(); }));
    EXPECT_TRUE(fit->IsOn());
    EXPECT_FALSE(fit->IsFullScreen());
    EXPECT_TRUE(settled());
    EXPECT_GT(Draw3D->width(), 500);

    fit->SetOn(false);
    EXPECT_TRUE(QTest::qWaitFor([] { return Draw3D->size() == QSize(500, 500); }));
    EXPECT_FALSE(Draw3D->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
    EXPECT_EQ(RasterSize(), QSize(500, 500));
    // The window set at full screen, with the top edge derived for 500 x 500, as a Start draws
    // it without Fit to Window.
    EXPECT_EQ(panel->EditX1->text(), left);
    EXPECT_EQ(panel->EditX2->text(), right);
    EXPECT_EQ(panel->EditY1->text(), "-7");
    const QByteArray off = Picture();
    EXPECT_TRUE(StartPicture() == off);
    EXPECT_FALSE(off == startUp);
}

} // namespace
