/*
 * Fills the new image first, since its pixels start out uninitialised, then paints the drawing
 * over the white.
 */
#include "painted_picture.h"

#include <QPainter>

QImage PaintedPicture(const TPathRecord& drawn, int width, int height, const PictureStyle& style) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintDrawing(painter, drawn, style);
    return image;
}
