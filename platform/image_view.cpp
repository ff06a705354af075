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

void ImageView::HoldPicture() {
    if (holding_)
        return;
    holding_ = true;
    held_.Swap(picture_);
    if (picture_.Width() != held_.Width() || picture_.Height() != held_.Height())
        picture_.Reset(held_.Width(), held_.Height());
}

void ImageView::ReleasePicture(bool restore) {
    if (!holding_)
        return;
    holding_ = false;
    if (restore)
        held_.Swap(picture_);
    MarkForRepaint();
}

void ImageView::SetShowsSharp(bool shows) {
    if (shows == showsSharp_)
        return;
    showsSharp_ = shows;
    MarkForRepaint();
}

void ImageView::SetMarks(const std::array<QPointF, kMaxMarks>& points, int count) {
    count = count < 0 ? 0 : count > kMaxMarks ? kMaxMarks : count;
    if (count == 0 && markCount_ == 0)
        return;
    marks_ = points;
    markCount_ = count;
    MarkForRepaint();
}

void ImageView::paintEvent(QPaintEvent*) {
    repaintPending_ = false;
    QPainter painter(this);
    if (showsSharp_ && !sharp_.isNull()) {
        // Its device pixel ratio makes it cover the control pixel for device pixel.
        painter.drawImage(QPointF(0, 0), sharp_);
    } else if (const Raster& shown = holding_ ? held_ : picture_;
               shown.Width() > 0 && shown.Height() > 0) {
        // Wraps the raster's own bytes: the painter reads them, nothing is copied beforehand.
        const QImage image(shown.Row(0), shown.Width(), shown.Height(),
                           static_cast<qsizetype>(shown.BytesPerLine()), QImage::Format_BGR888);
        painter.drawImage(0, 0, image);
    }
    // A black square inside a white one shows on light and dark lines alike.
    for (int i = 0; i < markCount_; ++i) {
        const QPointF at = marks_[static_cast<std::size_t>(i)];
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(QRectF(at.x() - 4, at.y() - 4, 8, 8));
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(QRectF(at.x() - 3, at.y() - 3, 6, 6));
    }
}

} // namespace platform
