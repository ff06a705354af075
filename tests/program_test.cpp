// The real program in a process of its own: how each way of ending it ends the process.
#include <QCoreApplication>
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
    qAddPreRoutine([] { QTimer::singleShot(50, gScenario); });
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
