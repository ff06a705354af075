#pragma once
// A change of the panel's scene made from the view window's menu: one undo step that draws at
// once as Start does.

#include <QString>
#include <functional>
#include <optional>

#include "scene.h"

// Records the change put in the panel since it held `before` as the undo step `step` and draws
// it as Start does, a step even when the drawing fails; when the user cancels the drawing, puts
// `before` back and records nothing. Returns whether the change stays.
using StepDrawer = std::function<bool(const QString& step, const Scene& before)>;
// A change of the scene that returns why it cannot be made, if so.
using SceneChange = std::function<std::optional<QString>(Scene&)>;

// Takes the panel's scene, changes it and, when the change is made, puts it back in the panel
// and draws it with `draw`; otherwise shows why and changes nothing. Nothing it throws goes
// further: it runs as a menu's handler. Returns whether the change was made and stays: a
// cancelled drawing leaves the scene as it was.
bool ChangeScene(const QString& step, const SceneChange& change, const StepDrawer& draw);
