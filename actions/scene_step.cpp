#include "scene_step.h"

#include "ControlPanel.h"
#include "Graph3d_2005.h"
#include "error_box.h"
#include "scene_panel.h"

bool ChangeScene(const QString& step, const SceneChange& change, const StepDrawer& draw) {
    bool made = false;
    platform::Guarded([&] {
        const Scene before = TakeScene(*Control_Panel, *Draw3D);
        Scene scene = before;
        if (const std::optional<QString> error = change(scene)) {
            platform::ShowErrorBox(error->toStdString());
            return;
        }
        PutScene(*Control_Panel, *Draw3D, scene);
        // A step even when the drawing then fails, as an opened scene is: undo takes it back.
        made = draw(step, before);
    });
    return made;
}
