// The program started with a scene on its command line, in a process of its own.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ControlPanel.h"
#include "Graph3d_2005.h"
#include "image_view.h"
#include "own_home.h"
#include "program.h"
#include "raster_check.h"
#include "view_commands.h"
#include "view_gestures.h"

namespace {

using Scenario = void (*)();
// Holds the scenario for the start-up routine in RunWith, which must be a plain function pointer
// and so cannot capture it.
Scenario gScenario = nullptr;

// Runs the program with the arguments and a scenario played from its message loop once the
// windows are up; ends the process with the program's exit code.
[[noreturn]] void RunWith(std::vector<std::string> arguments, Scenario scenario) {
    gScenario = scenario;
    // Qt calls this routine while the application object is constructed inside RunProgram. The
    // timers can be started then, but they fire only once a message loop runs, a modal box's own
    // loop included.
    qAddPreRoutine([] {
        QTimer::singleShot(300, gScenario);
        // Ends a run whose scenario never closes the program. Exit code 3 fails the tests, which
        // expect 0, instead of leaving them waiting for ever.
        QTimer::singleShot(10000, [] { std::_Exit(3); });
    });
    arguments.insert(arguments.begin(), "spherebox");
    std::vector<char*> argv;
    // The pointers lead into the strings themselves, so they are taken after the insert above,
    // which moves the strings. Both vectors stay alive while the program runs, as std::exit never
    // returns here.
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::fflush(stderr);
    std::exit(RunProgram(static_cast<int>(arguments.size()), argv.data()));
}

// Returns the full path of the written file. The file is closed on return, so its content is on
// disk before the program reads it. The directory must outlive the run.
std::string WriteScene(const QTemporaryDir& dir, const char* name, const QByteArray& json) {
    QFile file(dir.filePath(QString::fromLatin1(name)));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(json);
    return file.fileName().toStdString();
}

// A cube of edge 4. The window gives no top edge; the panel is expected to fill it in from the
// width: -5 + (5 - -5) = 5, shown as 5.00.
const QByteArray kScene = R"({"spherebox": 1,
 "box": {"A": [0, 0, 0], "B": [4, 0, 0], "C": [4, 4, 0], "D": [0, 4, 0],
         "A'": [0, 0, 4], "B'": [4, 0, 4], "C'": [4, 4, 4], "D'": [0, 4, 4]},
 "horizontal_angle": "45", "vertical_angle": "10", "center_distance": "12",
 "window": {"left": "-5", "right": "5", "bottom": "-5"}})";

// The angle of 45 comes from the scene, while --distance 15 must win over the scene's 12. The
// scenario reports on stderr because that is the text EXPECT_EXIT matches.
TEST(ProgramStartDeathTest, AGivenSceneIsOpenAndDrawnAtStart) {
    QTemporaryDir dir;
    const std::string scene = WriteScene(dir, "start.spherebox", kScene);
    EXPECT_EXIT(RunWith({scene, "--distance", "15"},
                        [] {
                            // The history starts with the scene the program started with.
                            auto* gestures = Draw3D->findChild<TViewGestures*>();
                            std::fprintf(stderr, "angle %s distance %s top %s drawn %d steps %d\n",
                                         qPrintable(Control_Panel->EditAlfa->text()),
                                         qPrintable(Control_Panel->EditD->text()),
                                         qPrintable(Control_Panel->EditY2->text()),
                                         CountNotWhite(Draw3D->Image->Picture()) > 0,
                                         static_cast<int>(gestures->Steps().count()));
                            Draw3D->close();
                        }),
                ::testing::ExitedWithCode(0), "angle 45 distance 15 top 5.00 drawn 1 steps 0");
}

// --window full opens with the window of the whole image for the picture the view shows.
TEST(ProgramStartDeathTest, WindowFullOpensWithTheWholeImage) {
    EXPECT_EXIT(RunWith({"--window", "full", "--projection", "equirectangular"},
                        [] {
                            // The first three edges show six significant digits, the top only two
                            // decimals: -25.1327 + 50.2654 = 25.1327, shown as 25.13. In the
                            // expected title, .+ accepts whatever stands between 360 and the word
                            // wide.
                            std::fprintf(stderr, "window %s %s %s %s drawn %d title %s\n",
                                         qPrintable(Control_Panel->EditX1->text()),
                                         qPrintable(Control_Panel->EditX2->text()),
                                         qPrintable(Control_Panel->EditY1->text()),
                                         qPrintable(Control_Panel->EditY2->text()),
                                         CountNotWhite(Draw3D->Image->Picture()) > 0,
                                         qPrintable(Draw3D->windowTitle()));
                            Draw3D->close();
                        }),
                ::testing::ExitedWithCode(0),
                "window -25.1327 25.1327 -25.1327 25.13 drawn 1 title Sphere Projection of Box - "
                "equirectangular, 360.+ wide");
}

TEST(ProgramStartDeathTest, ARefusedSceneIsShownAndTheStartUpPanelStays) {
    QTemporaryDir dir;
    const std::string scene = WriteScene(dir, "bad.spherebox", "{\"spherebox\": 1}");
    EXPECT_EXIT(
        RunWith({scene},
                [] {
                    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                    std::fprintf(stderr, "box: %s\n", box ? qPrintable(box->text()) : "none");
                    if (box)
                        box->button(QMessageBox::Ok)->click();
                    // The panel is read in a later turn of the loop, so that the click has been
                    // handled and the box is gone before the state it leaves behind is checked.
                    QTimer::singleShot(50, [] {
                        std::fprintf(stderr, "angle %s drawn %d\n",
                                     qPrintable(Control_Panel->EditAlfa->text()),
                                     CountNotWhite(Draw3D->Image->Picture()) > 0);
                        Draw3D->close();
                    });
                }),
        ::testing::ExitedWithCode(0),
        "box: The scene \".*bad.spherebox\" cannot be opened: \"box\" is missing\\.\n"
        "angle 20 drawn 0");
}

// A FIFO for the scene on the command line, or in the settings' place, holds nothing up: the
// scene is refused with a box, and the settings keep their defaults, with one line that says so.
// A program that waited on either would be ended by the alarm.
TEST(ProgramStartDeathTest, AFifoForTheSceneOrTheSettingsHoldsNothingUp) {
    QTemporaryDir dir;
    const std::string fifo = dir.filePath(QStringLiteral("pipe.spherebox")).toStdString();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EXIT(
        {
            alarm(30);
            RunWith({fifo}, [] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                std::fprintf(stderr, "box: %s\n", box ? qPrintable(box->text()) : "none");
                if (box)
                    box->button(QMessageBox::Ok)->click();
                Draw3D->close();
            });
        },
        ::testing::ExitedWithCode(0),
        "box: The scene \".*pipe.spherebox\" cannot be opened: cannot be read: it is a FIFO, "
        "not an ordinary file\\.\n");

    const QString settings = dir.filePath(QStringLiteral("config/spherebox/spherebox.conf"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(settings).path()));
    ASSERT_EQ(mkfifo(QFile::encodeName(settings).constData(), 0600), 0);
    const std::string config = dir.filePath(QStringLiteral("config")).toStdString();
    EXPECT_EXIT(
        {
            alarm(30);
            setenv("XDG_CONFIG_HOME", config.c_str(), 1);
            RunWith({}, [] {
                // Fit to Window, which the settings keep, is off by default.
                std::fprintf(stderr, "started, fit %d\n",
                             Draw3D->Image->width() == 500 && Draw3D->Image->height() == 500);
                Draw3D->close();
            });
        },
        ::testing::ExitedWithCode(0),
        "spherebox: the settings file .*/config/spherebox/spherebox.conf is passed over, and the "
        "settings keep their defaults: it is a FIFO, not an ordinary file\\.\n.*started, fit 1");
    struct stat kept {};
    ASSERT_EQ(lstat(QFile::encodeName(settings).constData(), &kept), 0);
    EXPECT_TRUE(S_ISFIFO(kept.st_mode)) << "the settings' FIFO was replaced";
}

// The windows come with the menu and the gestures; undo is in the menu, and opening a scene is a
// step of its own that undo takes back.
TEST(ProgramStartDeathTest, UndoIsInTheMenuAndAnOpenedSceneIsAStep) {
    QTemporaryDir dir;
    static std::string scene;
    scene = WriteScene(dir, "fresh.spherebox", kScene);
    EXPECT_EXIT(
        RunWith({},
                [] {
                    auto* commands = Draw3D->findChild<ViewCommands*>();
                    auto* gestures = Draw3D->findChild<TViewGestures*>();
                    const QList<QAction*> menu = commands->ContextMenu()->actions();
                    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
                    QApplication::sendEvent(Draw3D, &left);
                    const QString seen = QStringLiteral("menu %1, %2; steps %3; ")
                                             .arg(menu.value(0)->text(), menu.value(1)->text())
                                             .arg(gestures->Steps().count());
                    commands->OpenScene(QString::fromStdString(scene));
                    const int opened = static_cast<int>(gestures->Steps().count());
                    gestures->UndoAction()->trigger();
                    std::fprintf(stderr, "%safter opening %d, undone to %s\n", qPrintable(seen),
                                 opened, qPrintable(Control_Panel->EditAlfa->text()));
                    // Undone, the scene differs from its file: closing asks, and Discard ends.
                    QTimer::singleShot(0, [] {
                        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                        std::fprintf(stderr, "asked %s\n",
                                     box ? qPrintable(box->text()) : "nothing");
                        if (box)
                            box->button(QMessageBox::Discard)->click();
                    });
                    Draw3D->close();
                }),
        ::testing::ExitedWithCode(0),
        "menu &Undo Turn, &Redo; steps 1; after opening 2, undone to 25\n.*"
        "asked The scene \"fresh.spherebox\" has changes that are not saved\\.");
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
