#pragma once
// What a picture is drawn from, and drawing it into a view: the one way the view window, the
// sharp picture and a picture saved at another size are drawn.

#include <memory>

#include "geometry_types.h"
#include "scene_shapes.h"

class TDraw3D;

// What a picture is drawn from beyond the view's choices: the current box, the scene's other
// boxes and grids, the angles in degrees, the eye's distance and the world window.
struct TPictureValues {
    TBox box;
    // Shared, not copied, by every drawing of one Start; none, or one box and no grids, draws
    // `box` alone in red.
    std::shared_ptr<const DrawnShapes> shapes;
    double alfa = 0, beta = 0, distance = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// Clears the view's picture and draws the grids, then every box in its colour, with these values
// and the view's own choices; with `paintLabels` and the view's Labels, paints the recorded names
// of the current box onto its raster too. Throws a fault where the drawing stops.
void DrawPictureValues(TDraw3D& view, const TPictureValues& values, bool paintLabels);
