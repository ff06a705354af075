#include "render.h"

#include <cstdio>

#include "ControlPanel.h"
#include "Graph3d_2005.h"
#include "app_title.h"
#include "error_box.h"
#include "picture_file.h"
#include "scene_file.h"
#include "scene_panel.h"

namespace {

void Complain(const QString& message) {
    std::fprintf(stderr, "spherebox: %s\n", message.toLocal8Bit().constData());
}

// The panel, made and undone around one drawing.
struct PanelForRendering {
    PanelForRendering() { Control_Panel = new TControl_Panel; }
    ~PanelForRendering() {
        delete Control_Panel;
        delete Draw3D;
        Control_Panel = nullptr;
        Draw3D = nullptr;
    }
};

} // namespace

int RenderPicture(const CommandLine& command) {
    Scene scene;
    if (!command.scenePath.isEmpty()) {
        const SceneReading reading = ReadSceneFile(command.scenePath);
        if (!reading.scene) {
            Complain(command.scenePath + QStringLiteral(": ") + reading.error);
            return kExitRefused;
        }
        scene = *reading.scene;
    }

    const PanelForRendering panel;
    if (!Draw3D) {
        Complain(QStringLiteral("the picture could not be made"));
        return kExitFault;
    }
    if (command.scenePath.isEmpty())
        scene = TakeScene(*Control_Panel, *Draw3D);
    if (const std::optional<QString> error = ApplyOverrides(command, scene)) {
        Complain(*error);
        return kExitRefused;
    }
    PutScene(*Control_Panel, *Draw3D, scene);

    // The very command the Start button runs.
    if (const std::optional<std::string> fault =
            platform::CatchError([] { Control_Panel->BoxConstruct(); })) {
        Complain(QString::fromStdString(platform::ErrorBoxText(*fault)));
        return kExitFault;
    }
    const PictureFormat format = PictureFormatOf(command.renderPath).value_or(PictureFormat::Png);
    if (const std::optional<QString> error =
            WritePictureFile(command.renderPath, format, *Draw3D)) {
        Complain(QStringLiteral("cannot write %1: %2").arg(command.renderPath, *error));
        return kExitRefused;
    }
    return 0;
}
