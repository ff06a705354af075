#pragma once
// The recorded drawing painted with a painter: the circles, the paths and the labels in their
// colours, at any line width, aliased or antialiased. What a painted picture, a page, a print
// and the sharp picture on screen all paint; the raster the engine draws stays the plain picture.

#include "path_record.h"

class QPainter;

// How a picture is painted beyond its size.
struct PictureStyle {
    bool antialias = false; // lines with smooth edges instead of whole pixels
    double lineWidth = 1;   // in pixels of the picture

    // Whether this is the raster's own style: whole pixels, one pixel wide.
    bool Plain() const { return !antialias && lineWidth == 1; }
    bool operator==(const PictureStyle&) const = default;
};

// Paints the recorded circles, then the paths and then the labels with the painter, over whatever
// it paints on, in picture coordinates: a sample at picture coordinates (x, y) lies at the centre
// of the pixel it rounds to, (x + 0.5, y + 0.5).
void PaintDrawing(QPainter& painter, const TPathRecord& drawn, const PictureStyle& style);
