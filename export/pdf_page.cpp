#include "pdf_page.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QTextOption>
#include <algorithm>
#include <cmath>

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

namespace {

// The smallest caption that still reads on paper, in points.
constexpr qreal kLeastCaptionPoints = 8;

// How the caption is set: its font, the band it takes under the picture, the height of a line at
// the usual size and whether it wraps; a caption that fits in one line keeps the font and place it
// always had.
struct CaptionSetting {
    QFont font;
    qreal height = 0; // the band it takes under the picture
    qreal lineHeight = 0;
    QTextOption option;
};

// Sets the caption whole within the area's width: in one line at the page's usual size where it
// fits there, else in one line made smaller down to 8 points, else wrapped at the usual size onto
// as many lines as it needs, broken within a word only where a word is wider than a line.
CaptionSetting SetCaption(QPainter& painter, const QRectF& area, const QString& caption) {
    CaptionSetting setting;
    QFont& font = setting.font;
    font.setFamily(QStringLiteral("DejaVu Sans"));
    // About 11 points on A4: a seventieth of the printable height.
    const int usual = std::max(1, static_cast<int>(area.height() / 70));
    font.setPixelSize(usual);
    const QFontMetricsF screen(font);
    setting.lineHeight = screen.height();
    setting.option.setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setting.option.setWrapMode(QTextOption::NoWrap);
    if (caption.isEmpty())
        return setting;
    setting.height = screen.height() * 1.8;
    // Measured on the page's own device, as the text is laid out there.
    QPaintDevice* device = painter.device();
    const auto advance = [&](const QFont& f) {
        return device ? QFontMetricsF(f, device).horizontalAdvance(caption)
                      : QFontMetricsF(f).horizontalAdvance(caption);
    };
    if (advance(font) <= area.width())
        return setting;
    const int dpi = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 72;
    const int least =
        std::max(1, static_cast<int>(std::ceil(kLeastCaptionPoints * dpi / 72 - 1e-9)));
    for (int size = usual - 1; size >= least; --size) {
        QFont smaller = font;
        smaller.setPixelSize(size);
        if (advance(smaller) <= area.width()) {
            // In the band of the usual line, so that the picture keeps its size.
            font = smaller;
            return setting;
        }
    }
    setting.option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    painter.setFont(font);
    const QRectF lines =
        painter.boundingRect(QRectF(0, 0, area.width(), area.height()), caption, setting.option);
    setting.height = lines.height() + screen.height() * 0.8;
    return setting;
}

} // namespace

void PaintOnPage(QPainter& painter, const QRectF& area, const TPathRecord& drawn, int width,
                 int height, const PictureStyle& style, const QString& caption) {
    painter.save();
    const CaptionSetting setting = SetCaption(painter, area, caption);
    painter.setFont(setting.font);
    // A caption of a great many lines may leave the picture no room at all.
    const QRectF room(area.left(), area.top(), area.width(),
                      std::max<qreal>(0, area.height() - setting.height));
    // As large as fits, its proportions kept.
    const qreal scale = std::min(room.width() / width, room.height() / height);
    const QSizeF shown(width * scale, height * scale);
    const QRectF picture(room.left() + (room.width() - shown.width()) / 2,
                         room.top() + (room.height() - shown.height()) / 2, shown.width(),
                         shown.height());
    if (!caption.isEmpty()) {
        painter.setPen(Qt::black);
        const qreal top = picture.bottom() + setting.lineHeight * 0.4;
        if (setting.option.wrapMode() == QTextOption::NoWrap)
            painter.drawText(QRectF(area.left(), top, area.width(), setting.lineHeight),
                             Qt::AlignHCenter | Qt::AlignTop, caption);
        else
            painter.drawText(QRectF(area.left(), top, area.width(), area.bottom() - top), caption,
                             setting.option);
    }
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
