#pragma once
// A scene: every text of the control panel, as the user typed it, and how the view draws it.

#include <QString>
#include <array>

#include "geometry_types.h"
#include "projection.h"

struct Scene {
    // A, B, C, D of the base, then A', B', C', D' of the top; each as x, y, z.
    std::array<std::array<QString, 3>, 8> vertices;
    QString horizontalAngle;
    QString verticalAngle;
    QString centerDistance;
    // The world window's edges.
    QString left;
    QString right;
    QString bottom;
    QString top;
    // How the view window draws, beyond the texts.
    TProjection projection = TProjection::Orthographic;
    // The lens dial's k in [-1, 1] and Panini's compression d >= 0; each counts only with its
    // projection, but is kept while another is chosen.
    double lensK = 0;
    double paniniD = 1;
    bool smooth = false;
    bool guides = false;
    bool labels = false; // the vertices' and guides' names

    bool operator==(const Scene&) const = default;
};
