#pragma once
// The marks of the current box on the view window's picture: where its vertices' images lie.

#include <QPointF>
#include <array>

#include "geometry_types.h"

class TDraw3D;

// Where the box's vertices land on the view's picture as last drawn, in the picture control's
// coordinates (a pixel's centre lies half a pixel past its column and row); the vertices without
// an image are left out. The floating-point flags stay as they were. Returns how many of `at` it
// filled.
int VertexMarks(TDraw3D& view, const TBox& box, std::array<QPointF, 8>& at);
