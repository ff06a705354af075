// The real program in a process of its own: how each way of ending it ends the process.
#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <gtest/gtest.h>

#include "ControlPanel.h"
#include "Graph3d_2005.h"
#include "own_home.h"
#include "program_icon.h"
#include "spherebox_app.h"

namespace {

using Scenario = void (*)();
Scenario gScenario = nullptr;

// Runs the program with a scenario played from its message loop; ends the process with the
// program's exit code.
[[noreturn]] void RunWith(Scenario scenario) {
    gScenario = scenario;
    qAddPreRoutine([] {
        QTimer::singleShot(50, gScenario);
        // A program that does not end by itself fails with its own code instead of hanging.
        QTimer::singleShot(10000, [] { std::_Exit(3); });
    });
    static char name[] = "spherebox";
    char* argv[] = {name, nullptr};
    std::fflush(stderr);
    std::exit(RunSpherebox(1, argv));
}

void ReportViewOnQuit() {
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
        std::fprintf(stderr, "view %s\n", Draw3D->isVisible() ? "visible" : "hidden");
    });
}

TEST(ProgramDeathTest, ClosingTheViewWindowEndsTheProgramWithCodeZero) {
    EXPECT_EXIT(RunWith([] { Draw3D->close(); }), ::testing::ExitedWithCode(0), "");
}

TEST(ProgramDeathTest, ExitHidesTheViewAndEndsWithCodeZero) {
    EXPECT_EXIT(RunWith([] {
                    ReportViewOnQuit();
                    Control_Panel->Exit_Button->click();
                }),
                ::testing::ExitedWithCode(0), "view hidden");
}

// Leaving a refused field by clicking Exit used to swallow the click with the field's error, so
// Exit could not end the program until the field was mended.
TEST(ProgramDeathTest, ExitEndsTheProgramEvenFromARefusedField) {
    EXPECT_EXIT(RunWith([] {
                    ReportViewOnQuit();
                    QApplication::setActiveWindow(Control_Panel);
                    Control_Panel->EditX1->setText("abc");
                    Control_Panel->EditX1->setFocus(Qt::MouseFocusReason);
                    Control_Panel->Exit_Button->setFocus(Qt::MouseFocusReason);
                    Control_Panel->Exit_Button->click();
                }),
                ::testing::ExitedWithCode(0), "view hidden");
}

// Presses Exit through the window system, as a hand does, and lets go after holdMs.
void ClickExitLikeAHand(int holdMs) {
    QWindow* const window = Control_Panel->windowHandle();
    const QPoint on = Control_Panel->Exit_Button->geometry().center();
    QTest::mousePress(window, Qt::LeftButton, {}, on);
    QTimer::singleShot(holdMs,
                       [window, on] { QTest::mouseRelease(window, Qt::LeftButton, {}, on); });
}

// Closes every error box that comes up and, as the program ends, reports how many came.
void CountErrorBoxesUntilQuit() {
    static int boxes = 0;
    auto* watch = new QTimer(qApp);
    QObject::connect(watch, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++boxes;
            box->button(QMessageBox::Ok)->click();
        }
    });
    watch->start(10);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit,
                     [] { std::fprintf(stderr, "error boxes: %d\n", boxes); });
}

// A slow click on Exit from a refused world-window field used to bring up the field's box
// between the press and the release: the box took the release, and the program ran on.
TEST(ProgramDeathTest, ClickOnExitFromARefusedFieldEndsTheProgramWithNoBox) {
    static int holdMs = 0;
    for (const int hold : {150, 0}) {
        SCOPED_TRACE(hold);
        holdMs = hold;
        EXPECT_EXIT(RunWith([] {
                        ReportViewOnQuit();
                        CountErrorBoxesUntilQuit();
                        Control_Panel->activateWindow();
                        Control_Panel->EditX1->setText("abc");
                        Control_Panel->EditX1->setFocus(Qt::MouseFocusReason);
                        ClickExitLikeAHand(holdMs);
                    }),
                    ::testing::ExitedWithCode(0), "view hidden\nerror boxes: 0");
    }
}

// "program" when the widget's window icon is the program's, else "none" or "other".
const char* WhoseIcon(const QWidget* widget) {
    if (!widget || widget->windowIcon().isNull())
        return "none";
    const auto image = [](const QIcon& icon) {
        return icon.pixmap(32).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    return image(widget->windowIcon()) == image(platform::ProgramIcon()) ? "program" : "other";
}

TEST(ProgramDeathTest, EveryWindowAndTheErrorBoxShowTheProgramsIcon) {
    EXPECT_EXIT(RunWith([] {
                    QTimer::singleShot(100, [] {
                        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                        std::fprintf(stderr, "icons: panel %s, view %s, error box %s\n",
                                     WhoseIcon(Control_Panel), WhoseIcon(Draw3D), WhoseIcon(box));
                        if (box)
                            box->button(QMessageBox::Ok)->click();
                        Draw3D->close();
                    });
                    Control_Panel->EditX2->setText("-4");
                    Control_Panel->Start_Button->click();
                }),
                ::testing::ExitedWithCode(0),
                "icons: panel program, view program, error box program");
}

TEST(ProgramDeathTest, ClosingThePanelLeavesTheProgramRunning) {
    EXPECT_EXIT(RunWith([] {
                    Control_Panel->close();
                    QTimer::singleShot(200, [] {
                        std::fprintf(stderr, "still running\n");
                        Draw3D->close();
                    });
                }),
                ::testing::ExitedWithCode(0), "still running");
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    static const QTemporaryDir home;
    if (!UseOwnHome(home))
        return 2;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    return RUN_ALL_TESTS();
}
