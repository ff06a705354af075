#pragma once
// The recorded drawing painted as a picture of its own: at any size the engine drew it, with
// lines of any width and, when asked, antialiased. The raster the engine draws stays the picture
// of the plain style; this is what the other styles look like.

#include <QImage>

#include "drawing_painter.h"
#include "path_record.h"

// The largest picture drawn into a file: a side, and all of it (about 200 MB of pixels).
inline constexpr int kMaxPictureSide = 16384;
inline constexpr long long kMaxPicturePixels = 8192LL * 8192;
// The widest line, in pixels.
inline constexpr double kMaxLineWidth = 100;

// A white picture of width x height pixels with the recorded circles, then the paths and then the
// labels painted in their colours, through the unrounded samples: a sample at picture coordinates
// (x, y) lies at the centre of the pixel it rounds to, (x + 0.5, y + 0.5).
QImage PaintedPicture(const TPathRecord& drawn, int width, int height, const PictureStyle& style);
