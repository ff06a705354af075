#pragma once
// A scene told in one line, to print under its picture.

#include <QString>

#include "scene.h"

// The angles, the eye's distance, the world window and the projection, in the texts as typed:
// "Horizont. Angle 20°, Vertical angle 30°, Center Dist. 9; x -4 to 7, y -7 to 4; orthographic".
QString SceneCaption(const Scene& scene);
