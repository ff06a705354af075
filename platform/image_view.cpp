#include "image_view.h"

#include <QImage>
#include <QPainter>

namespace platform {

ImageView::ImageView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ImageView::MarkForRepaint() {
    if (repaintPending_)
        return;
    repaintPending_ = true;
    update();
}

void ImageView::SetShowsSharp(bool shows) {
    if (shows == showsSharp_)
        return;
    showsSharp_ = shows;
    MarkForRepaint();
}

void ImageView::paintEvent(QPaintEvent*) {
    repaintPending_ = false;
    if (showsSharp_ && !sharp_.isNull()) {
        // Its device pixel ratio makes it cover the control pixel for device pixel.
        QPainter painter(this);
        painter.drawImage(QPointF(0, 0), sharp_);
        return;
    }
    if (picture_.Width() == 0 || picture_.Height() == 0)
        return;
    // Wraps the raster's own bytes: the painter reads them, nothing is copied beforehand.
    const QImage image(picture_.Row(0), picture_.Width(), picture_.Height(),
                       static_cast<qsizetype>(picture_.BytesPerLine()), QImage::Format_BGR888);
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}

} // namespace platform
