#pragma once
// A scene told in one line, to print under its picture.

#include <QString>

#include "scene.h"

// The projection's name, with the lens dial's k or Panini's d when it is one of those two, to
// three significant digits: "lens k = 0.35", "panini d = 1", "orthographic".
QString ProjectionText(TProjection projection, double lensK, double paniniD);

// The angles, the eye's distance, the world window and the projection (as ProjectionText), in the
// texts as typed: "Horizont. Angle 20°, Vertical angle 30°, Center Dist. 9; x -4 to 7, y -7 to 4;
// orthographic".
QString SceneCaption(const Scene& scene);
