#include <functional>

#include "error_box.h"
#include "panel_fixture.h"
#include "program_icon.h"

namespace {

// Whether the window becomes the one the window system has activated, within a second.
bool BecomesActive(QWidget* window) {
    return QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == window->windowHandle(); },
                           1000);
}

TEST_F(PanelTest, BothWindowsStandSideBySideAsStartUpLeavesThem) {
    EXPECT_EQ(panel->windowTitle(), "Sphere Projection - Control Panel");
    EXPECT_EQ(panel->frameGeometry(), QRect(21, 88, 375, 280));
    EXPECT_TRUE(panel->isVisible());

    ASSERT_NE(Draw3D, nullptr);
    EXPECT_EQ(Draw3D->windowTitle(), "Sphere Projection of Box");
    EXPECT_EQ(Draw3D->frameGeometry().topLeft(), QPoint(400, 90));
    EXPECT_EQ(Draw3D->size(), QSize(500, 500));
    EXPECT_TRUE(Draw3D->isVisible());
    EXPECT_GT(Draw3D->frameGeometry().left(), panel->frameGeometry().right());

    // The view window is the main window: only its closing ends the program.
    EXPECT_TRUE(Draw3D->testAttribute(Qt::WA_QuitOnClose));
    EXPECT_FALSE(panel->testAttribute(Qt::WA_QuitOnClose));
}

TEST_F(PanelTest, PictureStartsAsA500By500WhiteRaster) {
    EXPECT_EQ(Draw3D->Image->Picture().Width(), 500);
    EXPECT_EQ(Draw3D->Image->Picture().Height(), 500);
    EXPECT_EQ(Draw3D->Image->size(), QSize(500, 500));
    EXPECT_EQ(Draw3D->Panel->size(), QSize(500, 500));
    EXPECT_TRUE(AllWhite());
}

TEST_F(PanelTest, ErrorBoxShowsTheMessageUnderTheApplicationTitle) {
    Type(panel->EditX2, "-4");
    const auto box = CaptureErrorBox([&] { ClickStart(); });
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title, platform::ApplicationTitleText());
    EXPECT_EQ(box->title, "panel_test");
    EXPECT_EQ(box->text, "Floating point division by zero.");
    EXPECT_EQ(box->icon, QMessageBox::Critical);
    EXPECT_EQ(box->format, Qt::PlainText);
    EXPECT_EQ(box->buttons, 1);

    // Afterwards both windows work as before.
    Type(panel->EditX2, "7");
    EXPECT_FALSE(CaptureErrorBox([&] { ClickStart(); }));
    EXPECT_TRUE(IsRed(182, 257));
}

TEST_F(PanelTest, ClosingThePanelOnlyHidesIt) {
    panel->close();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(Draw3D->isVisible());
}

TEST_F(PanelTest, MinimisingTheViewTakesThePanelAlongAndRestoringBringsItBack) {
    Draw3D->showMinimized();
    EXPECT_FALSE(panel->isVisible());
    Draw3D->showNormal();
    EXPECT_TRUE(panel->isVisible());

    // A panel closed before stays closed.
    panel->close();
    Draw3D->showMinimized();
    Draw3D->showNormal();
    EXPECT_FALSE(panel->isVisible());
}

// The layout is fixed: the panel can be neither resized nor maximised, and whatever frame the
// window manager puts around it, every control stays whole inside.
TEST_F(PanelTest, PanelHasAFixedSizeThatKeepsEveryControlWhole) {
    const QSize outer(375, 280);
    const QSize client = panel->size();
    EXPECT_EQ(panel->frameGeometry().size(), outer);
    EXPECT_EQ(panel->minimumSize(), client);
    EXPECT_EQ(panel->maximumSize(), client);
    const Qt::WindowFlags flags = panel->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    panel->resize(200, 100);
    EXPECT_EQ(panel->size(), client);

    struct Case {
        QSize frame; // the width and height a window manager's frame adds
        bool fits;   // the controls fit into the layout's outer size less this frame
    };
    const Case cases[] = {
        {{0, 0}, true},    {{2, 21}, true},     {{10, 30}, true},    {{28, 40}, true},
        {{60, 80}, false}, {{375, 280}, false}, {{500, 900}, false},
    };
    const auto controls = panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_FALSE(controls.isEmpty());
    for (const Case& c : cases) {
        const QSize fitted = panel->ClientSizeInFrame(c.frame);
        for (const QWidget* control : controls)
            EXPECT_TRUE(QRect(QPoint(0, 0), fitted).contains(control->geometry()))
                << control->objectName().toStdString() << " cut off in a frame of "
                << c.frame.width() << " x " << c.frame.height();
        if (c.fits)
            EXPECT_EQ(fitted + c.frame, outer);
        else
            EXPECT_GT((fitted + c.frame).width() * (fitted + c.frame).height(),
                      outer.width() * outer.height());
    }
}

// A closed or minimised panel comes back in front and active when the program asks for it.
TEST_F(PanelTest, ShowPanelBringsBackAClosedOrMinimisedPanel) {
    struct Case {
        const char* what;
        std::function<void()> away;
    };
    const Case cases[] = {
        {"closed", [&] { panel->close(); }},
        {"minimised", [&] { panel->showMinimized(); }},
        {"gone with the view", [&] { Draw3D->showMinimized(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.away();
        QCoreApplication::processEvents();
        Draw3D->showNormal();
        Draw3D->activateWindow();
        ASSERT_TRUE(BecomesActive(Draw3D));
        panel->ShowPanel();
        EXPECT_TRUE(panel->isVisible());
        EXPECT_FALSE(panel->isMinimized());
        EXPECT_TRUE(BecomesActive(panel));
        // Shown on purpose, it no longer waits for the view; it still follows the view from now.
        Draw3D->showNormal();
        EXPECT_TRUE(panel->isVisible());
        Draw3D->showMinimized();
        EXPECT_FALSE(panel->isVisible());
        Draw3D->showNormal();
        EXPECT_TRUE(panel->isVisible());
    }
}

// The program's icon is the installed picture, drawn whole at every size it offers: a white card
// with rounded corners and the red box on it.
TEST(ProgramIconTest, IsTheBoxPictureAtEverySize) {
    const QIcon icon = platform::ProgramIcon();
    ASSERT_FALSE(icon.isNull());
    QList<QSize> sizes;
    for (const int side : platform::ProgramIconSizes())
        sizes.append(QSize(side, side));
    EXPECT_EQ(icon.availableSizes(), sizes);
    for (const QSize& size : sizes) {
        SCOPED_TRACE(size.width());
        const QImage image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), size);
        int red = 0;
        int white = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                red += pixel.alpha() == 255 && pixel.red() > 200 && pixel.green() < 120 &&
                       pixel.blue() < 120;
                white += pixel == Qt::white;
            }
        EXPECT_GT(red, size.width() / 2);
        EXPECT_GT(white, size.width() * size.height() / 4);
        EXPECT_LT(qAlpha(image.pixel(0, 0)), 128);
    }
}

} // namespace
