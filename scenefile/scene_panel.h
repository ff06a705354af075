#pragma once
// Moves a scene into the control panel's fields and the view window's choices, and back.

#include "scene.h"

class TControl_Panel;

class TDraw3D;

// The texts the panel's fields hold now, the boxes and grids it keeps beside them, and the
// view's projection, smooth curves, guides and labels.
Scene TakeScene(const TControl_Panel& panel, const TDraw3D& view);

// Writes every text of the scene into its field, its boxes and grids into the panel and its
// choices into the view; draws nothing.
// A field that holds its text already keeps its cursor and its own undo of typing.
void PutScene(TControl_Panel& panel, TDraw3D& view, const Scene& scene);
