#pragma once
// A change of the panel's scene made from the view window's menu: one undo step that draws at
// once as Start does.

#include <QString>
#include <functional>
#include <optional>

#include "scene.h"

// Records a change already put in the panel as an undo step of that name.
using StepRecorder = std::function<void(const QString& step)>;
// A change of the scene that returns why it cannot be made, if so.
using SceneChange = std::function<std::optional<QString>(Scene&)>;

// Takes the panel's scene, changes it and, when the change is made, puts it back in the panel,
// records it as the step `step` and draws as Start does; otherwise shows why and changes nothing.
// Nothing it throws goes further: it runs as a menu's handler. Returns whether the change was
// made.
bool ChangeScene(const QString& step, const SceneChange& change, const StepRecorder& record);
