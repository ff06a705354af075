#pragma once
// Grids placed around a scene's boxes: a floor under them, and walls behind them as the eye sees
// them, each a square of lines that reaches past every box.

#include <QString>
#include <optional>

#include "scene.h"

// The spacing grids get for boxes whose largest extent along an axis is `span`: the step of 1, 2
// or 5 times a power of ten nearest to a fifth of it, so that a box is crossed by about five
// lines; 1 for a span of 0.
long double GridSpacingFor(long double span);

// Adds a floor: a grid in the xy plane at the lowest z of every box. Returns why it cannot, if
// so: a text of a box that is not a finite number, named by its place.
std::optional<QString> AddFloorGrid(Scene& scene);

// Adds two walls: a grid in the yz plane and one in the xz plane, each on the side of the boxes
// away from the eye. Returns why it cannot, if so, as AddFloorGrid does, or an angle's field
// that holds no number.
std::optional<QString> AddWalls(Scene& scene);
