#pragma once
// The labels the engine recorded, painted as text: on the raster after the box is drawn, or with
// any painter whose coordinates are the picture's (a painted picture, a page).

#include <QColor>
#include <QFont>
#include <cstdint>

#include "path_record.h"
#include "raster.h"

class QPainter;

// A recorded colour, red + 256 * green + 65536 * blue, as Qt takes it.
QColor ColorOf(std::uint32_t color);

// The font a label of this pixel size is written in: a plain sans-serif, its size rounded to whole
// pixels.
QFont LabelFont(double size);

// Paints every recorded label with the painter, in picture coordinates: a point recorded at
// (x, y) lies at the centre of the pixel it rounds to, (x + 0.5, y + 0.5).
void PaintLabels(QPainter& painter, const TPathRecord& drawn);

// Paints every recorded label onto the raster's own bytes, text smoothed against what lies
// under it; a raster without labels to paint is left untouched.
void PaintLabels(platform::Raster& raster, const TPathRecord& drawn);
