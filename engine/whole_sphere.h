#pragma once
// The world window that shows all of a projection's image at once.

#include <optional>

#include "projection.h"

// A world window: left, right, bottom and top edges.
struct TWorldWindow {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// The world window, centred on the view, that holds the projection's whole image for the sphere
// radius R (its sign only mirrors), with the proportions of a picture of width x height pixels:
// equirectangular's 2 pi R x pi R, the disc of the whole sphere in the orthographic (radius R,
// whose back folds onto the front), equisolid (2R) and equidistant (pi R) projections, and in the
// stereographic the disc of the half in front of the eye (2R), since the whole runs to infinity.
// Cylindrical and Mercator run to infinity at the poles: the whole turn across, 2 pi R, and the
// picture's proportions give the height. Rectilinear and Panini have no bounded image to speak
// of: nothing, as for R = 0 (the eye on the sphere) or a picture without pixels. The lens with
// dial k (clamped to [-1, 1]) holds the disc of the whole sphere while it is bounded (k < 1/2;
// where it folds, the disc out to the fold), and as the stereographic does, the disc of the half
// in front of the eye for 1/2 <= k < 1; at k = 1 it is rectilinear.
std::optional<TWorldWindow> WholeSphereWindow(TProjection projection, double radius, int width,
                                              int height, double lensK = 0);

// Whether the projection has such a window at all, for some sphere and picture.
bool HasWholeSphereWindow(TProjection projection);
