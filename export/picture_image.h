#pragma once
// The picture as an image of its own, for files and the clipboard.

#include <QImage>

#include "raster.h"

// A 24-bit copy of the raster, pixel for pixel.
QImage PictureImage(const platform::Raster& raster);
