#include "error_box.h"
#include "panel_fixture.h"

namespace {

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

} // namespace
