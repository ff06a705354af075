#pragma once
// A scene: every text of the control panel, as the user typed it, the boxes and grids the panel
// keeps beside its fields, and how the view draws it.

#include <QString>
#include <array>
#include <vector>

#include "geometry_types.h"
#include "projection.h"
#include "scene_shapes.h"

struct Scene {
    // Every box, at least one; the panel's fields show boxes[current].
    SceneBoxes boxes = SceneBoxes(1);
    int current = 0;
    SceneGrids grids;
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

    // The texts of the box the panel's fields show.
    VertexTexts& vertices() { return boxes.Edit(static_cast<std::size_t>(current)).vertices; }
    const VertexTexts& vertices() const {
        return boxes[static_cast<std::size_t>(current)].vertices;
    }

    bool operator==(const Scene&) const = default;
};
