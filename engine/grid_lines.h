#pragma once
// A grid: straight lines each way across a square of a plane of space, as scenes hold them for
// floors and walls to draw on.

#include "geometry_types.h"

// The plane a grid lies in, by the two axes it spans; its normal runs along the third.
enum class TGridPlane { XY, YZ, XZ };

struct TGrid {
    TGridPlane plane = TGridPlane::XY;
    double at = 0;      // where the plane crosses its normal axis
    double spacing = 1; // between neighbouring lines, in world units
    int count = 0;      // lines each way
};

// The grid's lines: `count` along the plane's first axis, then `count` along its second; none
// for a count below 1.
int GridLineCount(const TGrid& grid);

// Whether the grid can be drawn: its place and spacing are finite, and its square reaches no
// farther than half the largest double, so that every point sampled along a line, up to just
// beyond its end, is a finite double too.
bool GridFits(const TGrid& grid);

// The ends of line `index` (0 to GridLineCount - 1). The square is centred on the plane's normal
// through the origin: the lines lie at (k - (count - 1) / 2) spacing, k = 0 to count - 1, and
// each runs from the first line across to the last.
void GridLine(const TGrid& grid, int index, TPoint3D& from, TPoint3D& to);
