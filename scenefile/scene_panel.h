#pragma once
// Moves a scene into the control panel's fields and back.

#include "scene.h"

class TControl_Panel;

// The texts the panel's fields hold now.
Scene TakeScene(const TControl_Panel& panel);

// Writes every text of the scene into its field; draws nothing.
void PutScene(TControl_Panel& panel, const Scene& scene);
