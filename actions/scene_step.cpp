#include "scene_step.h"

#include "ControlPanel.h"
#include "Graph3d_2005.h"
#include "error_box.h"
#include "scene_panel.h"

bool ChangeScene(const QString& step, const SceneChange& change, const StepRecorder& record) {
    bool made = false;
    platform::Guarded([&] {
        Scene scene = TakeScene(*Control_Panel, *Draw3D);
        if (const std::optional<QString> error = change(scene)) {
            platform::ShowErrorBox(error->toStdString());
            return;
        }
        PutScene(*Control_Panel, *Draw3D, scene);
        made = true;
        // A step even when the drawing then fails, as an opened scene is: undo takes it back.
        if (record)
            record(step);
        Control_Panel->RunStart();
    });
    return made;
}
