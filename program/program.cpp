#include "program.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

#include "ControlPanel.h"
#include "Graph3d_2005.h"
#include "error_line.h"
#include "float_fault.h"
#include "image_view.h"
#include "render.h"
#include "scene_document.h"
#include "settings_file.h"
#include "spherebox_app.h"
#include "view_commands.h"
#include "view_gestures.h"
#include "view_menu_bar.h"

namespace {

// Whether the windows have a display to go to. A platform chosen by name other than the X and
// Wayland ones (offscreen, for example) brings its own.
bool HasDisplay() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb") && !platform.startsWith("wayland"))
        return true;
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Qt's notes about the offscreen platform are no concern of someone drawing into a file; what it
// finds critical is told in the program's own form.
void DropToolkitNotes(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg || type == QtCriticalMsg)
        PrintErrorLine(message);
}

int Render(int argc, char** argv, const CommandLine& command) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(DropToolkitNotes);
    QApplication app(argc, argv);
    platform::ResetFloatEnvironment();
    return RenderPicture(command);
}

int OpenWindows(int argc, char** argv, const CommandLine& command) {
    if (!HasDisplay()) {
        PrintErrorLine(
            QStringLiteral("no display to open the windows on (DISPLAY and WAYLAND_DISPLAY "
                           "are not set); --render draws into a file without one"));
        return kExitFault;
    }
    // Before the first setting is read: a FIFO in the settings' place would wait for ever.
    if (const std::optional<QString> passedOver = platform::PassOverUnusableSettings(
            QStringLiteral("spherebox"), QStringLiteral("spherebox")))
        PrintErrorLine(*passedOver);
    return RunSpherebox(argc, argv, [&command] {
        auto* commands = new ViewCommands;
        TViewGestures* gestures = TViewGestures::Attach(*Control_Panel, *Draw3D);
        commands->AddSteps(*gestures);
        new ViewMenuBar(*commands, *gestures);
        // Changes are asked about in a box before they would be lost.
        commands->Document()->SetAsker([](const QString& name) {
            return SceneDocument::AskInBox(
                QApplication::activeWindow() ? QApplication::activeWindow() : Draw3D, name);
        });
        if (command.scenePath.isEmpty() && !command.OverridesScene())
            return;
        // Once the windows are up, so that an error box has them to stand over. The scene the
        // program starts with is where its history starts: nothing before it to undo.
        QTimer::singleShot(0, commands, [commands, gestures, command] {
            commands->OpenScene(command.scenePath, [&command](Scene& scene) {
                // --window full fills the picture the view window shows, at its size now.
                CommandLine shown = command;
                shown.width = Draw3D->Image->width();
                shown.height = Draw3D->Image->height();
                return ApplyOverrides(shown, scene);
            });
            gestures->Steps().clear();
        });
    });
}

} // namespace

int RunProgram(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    CommandLine command;
    {
        // The help text names the program after the application's first argument.
        int count = 1;
        char name[] = "spherebox";
        char* names[] = {name, nullptr};
        const QCoreApplication naming(count, names);
        command = ParseCommandLine(arguments);
    }
    if (!command.error.isEmpty()) {
        PrintOptionRefusal(command.error);
        return kExitRefused;
    }
    switch (command.mode) {
    case CommandLine::Mode::Help:
        std::fputs(command.helpText.toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLine::Mode::Version:
        std::printf("spherebox %s\n", SPHEREBOX_VERSION);
        return 0;
    case CommandLine::Mode::Render:
        return Render(argc, argv, command);
    case CommandLine::Mode::Windows:
        break;
    }
    return OpenWindows(argc, argv, command);
}
