#pragma once
// The drawing as an SVG document: the recorded polylines as vectors on a white picture.

#include <QByteArray>

#include "path_record.h"

// An SVG of width x height user units, one unit a pixel: the recorded circles, then one polyline
// per recorded path of two points or more, in drawing order and in their own colours, through the
// unrounded samples; the guides, each grid and each box in a group of its own, named "guides",
// "grid-N" and "box-N" counting from 1, the grids' and boxes' with their colour as stroke. Pixel
// (c, r) covers the unit square at (c, r), so a sample lies at its picture coordinates plus half
// a unit. Lines are `lineWidth` units wide. Each recorded label follows as a `text` element at its
// anchor (x and y, plus half a unit), moved beside it by dx and dy.
QByteArray SvgDrawing(const TPathRecord& drawn, int width, int height, double lineWidth = 1);
