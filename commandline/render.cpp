#include "render.h"

#include "ControlPanel.h"
#include "Graph3d_2005.h"
#include "error_box.h"
#include "error_line.h"
#include "field_text.h"
#include "image_view.h"
#include "picture_file.h"
#include "scene_caption.h"
#include "scene_file.h"
#include "scene_panel.h"
#include "whole_drawing.h"
#include "world_window.h"

namespace {

// The panel, made and undone around one drawing.
struct PanelForRendering {
    PanelForRendering() { Control_Panel = new TControl_Panel; }
    ~PanelForRendering() {
        delete Control_Panel;
        delete Draw3D;
        // Both pointers are global, so they are cleared after the delete for code that tests them.
        Control_Panel = nullptr;
        Draw3D = nullptr;
    }
};

} // namespace

int RenderPicture(const CommandLine& command) {
    Scene scene;
    // Neither the scene nor the options give a top edge: it keeps the picture's proportions.
    bool deriveTop = command.window.size() != 4;
    if (!command.scenePath.isEmpty()) {
        const SceneReading reading = ReadSceneFile(command.scenePath);
        if (!reading.scene) {
            PrintErrorLine(command.scenePath + QStringLiteral(": ") + reading.error);
            return kExitRefused;
        }
        scene = *reading.scene;
        deriveTop =
            deriveTop && (reading.topDerived || command.window.size() == 3 || command.wholeSphere);
    }

    const PanelForRendering panel;
    if (!Draw3D) {
        PrintErrorLine(QStringLiteral("the picture could not be made"));
        return kExitFault;
    }
    if (command.scenePath.isEmpty())
        scene = TakeScene(*Control_Panel, *Draw3D);
    if (const std::optional<QString> error = ApplyOverrides(command, scene)) {
        PrintOptionRefusal(*error);
        return kExitRefused;
    }
    PutScene(*Control_Panel, *Draw3D, scene);
    if (command.sizeGiven) {
        // Traced at the size asked for, not scaled from 500 pixels.
        Draw3D->SetImageSize(command.width, command.height);
        if (deriveTop)
            if (const std::optional<std::string> error = platform::CatchError([] {
                    Control_Panel->SetY2();
                    platform::WriteFieldText(*Control_Panel->EditY2,
                                             QString::fromStdString(DerivedTopText(
                                                 Draw3D->X1, Draw3D->X2, Draw3D->Y1,
                                                 Draw3D->Image->width(), Draw3D->Image->height())));
                })) {
                PrintOptionRefusal(QStringLiteral("--size: the top edge cannot be derived: ") +
                                   QString::fromStdString(*error));
                return kExitRefused;
            }
    }

    // Every line, however many, reaches the file.
    const TWholeDrawing whole(Draw3D->Drawn);
    // The very command the Start button runs.
    if (const std::optional<std::string> fault =
            platform::CatchError([] { Control_Panel->BoxConstruct(); })) {
        // The fault's text alone: the field the panel's box names under it is an option's text
        // here.
        PrintErrorLine(QString::fromStdString(fault->substr(0, fault->find('\n'))));
        return kExitFault;
    }
    const PictureFormat format = PictureFormatOf(command.renderPath).value_or(PictureFormat::Png);
    if (const std::optional<QString> error = WritePictureFile(
            command.renderPath, format, *Draw3D, command.style,
            {command.page, SceneCaption(TakeScene(*Control_Panel, *Draw3D))}, &whole)) {
        PrintErrorLine(QStringLiteral("cannot write %1: %2").arg(command.renderPath, *error));
        return kExitRefused;
    }
    return 0;
}
