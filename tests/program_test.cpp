// The real program in a process of its own: how each way of ending it ends the process.
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <gtest/gtest.h>

#include "ControlPanel.h"
#include "Graph3d_2005.h"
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
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    return RUN_ALL_TESTS();
}
