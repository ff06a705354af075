/*
 * Lays the drawing out on a page and paints it there as vectors. PdfDocument sets the paper,
 * margins and resolution before it opens the painter, then gives the printable area to
 * PaintOnPage. That keeps room for the caption, scales the picture into the rest and leaves the
 * painter's state as it found it.
 */
#include "pdf_page.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

QPageSize DefaultPageSize() {
    return QPageSize(QLocale::system().measurementSystem() == QLocale::ImperialUSSystem
                         ? QPageSize::Letter
                         : QPageSize::A4);
}

QPageLayout PageLayoutFor(const QPageSize& size, int width, int height) {
    return QPageLayout(size.isValid() ? size : DefaultPageSize(),
                       width > height ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
}

void PaintOnPage(QPainter& painter, const QRectF& area, const TPathRecord& drawn, int width,
                 int height, const PictureStyle& style, const QString& caption) {
    painter.save();
    QFont font(QStringLiteral("DejaVu Sans"));
    // About 11 points on A4: a seventieth of the printable height.
    font.setPixelSize(std::max(1, static_cast<int>(area.height() / 70)));
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    // Counted in line heights: 0.4 for the gap under the picture, 1 for the text and 0.4 to spare.
    const qreal captionHeight = caption.isEmpty() ? 0 : metrics.height() * 1.8;
    const QRectF room(area.left(), area.top(), area.width(), area.height() - captionHeight);
    // As large as fits, its proportions kept.
    const qreal scale = std::min(room.width() / width, room.height() / height);
    // An 800 x 600 picture in a room of 1000 x 900 gets the scale min(1.25, 1.5) = 1.25 and is
    // shown 1000 x 750, with 75 units free above and below.
    const QSizeF shown(width * scale, height * scale);
    const QRectF picture(room.left() + (room.width() - shown.width()) / 2,
                         room.top() + (room.height() - shown.height()) / 2, shown.width(),
                         shown.height());
    if (!caption.isEmpty()) {
        painter.setPen(Qt::black);
        painter.drawText(QRectF(area.left(), picture.bottom() + metrics.height() * 0.4,
                                area.width(), metrics.height()),
                         Qt::AlignHCenter | Qt::AlignTop, caption);
    }
    // From here on the painter's units are the picture's pixels, so the caption, placed in the
    // area's units, has to be drawn before. The clip keeps lines that run past the picture's edge
    // out of the margins and the caption.
    painter.translate(picture.topLeft());
    painter.scale(scale, scale);
    painter.setClipRect(QRectF(0, 0, width, height));
    PaintDrawing(painter, drawn, {true, style.lineWidth});
    painter.restore();
}

QByteArray PdfDocument(const TPathRecord& drawn, int width, int height, const PictureStyle& style,
                       const PageOptions& page) {
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        // The block ends the painter first and the writer after it, so the document is complete in
        // the buffer before `pdf` is returned.
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Spherebox"));
        writer.setPageLayout(PageLayoutFor(page.size, width, height));
        writer.setResolution(1200);
        QPainter painter(&writer);
        // The painter's origin is already the corner of the printable area, so only this
        // rectangle's size is used; its offset would count the margins twice.
        const QRect area = writer.pageLayout().paintRectPixels(writer.resolution());
        PaintOnPage(painter, QRectF(QPointF(0, 0), QSizeF(area.size())), drawn, width, height,
                    style, page.caption);
    }
    return pdf;
}
