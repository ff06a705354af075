#include "label_painter.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>

QColor ColorOf(std::uint32_t color) {
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

QFont LabelFont(double size) {
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
    return font;
}

void PaintLabels(QPainter& painter, const TPathRecord& drawn) {
    painter.save();
    // A picture's labels share one size: the font and its metrics are made once for it.
    double fontSize = -1;
    std::optional<QFontMetricsF> metrics;
    for (int k = 0; k < drawn.LabelCount(); ++k) {
        const TPathRecord::Label& label = drawn.LabelAt(k);
        const QString text = QString::fromUtf8(label.text);
        if (label.size != fontSize) {
            fontSize = label.size;
            const QFont font = LabelFont(label.size);
            painter.setFont(font);
            metrics.emplace(font, painter.device());
        }
        painter.setPen(ColorOf(label.color));
        // The reference point is the start, middle or end of the baseline by the side.
        const double width = metrics->horizontalAdvance(text);
        const double x = label.x + 0.5 + label.OffsetX() -
                         (label.sideX < 0    ? width
                          : label.sideX == 0 ? width / 2
                                             : 0);
        const double y = label.y + 0.5 + label.OffsetY();
        painter.drawText(QPointF(x, y), text);
    }
    painter.restore();
}

void PaintLabels(platform::Raster& raster, const TPathRecord& drawn) {
    if (drawn.LabelCount() == 0 || raster.Width() == 0 || raster.Height() == 0)
        return;
    // The raster's bytes, blue, green, red with rows padded to 4 bytes, are exactly this format:
    // the painter writes into them, nothing is copied.
    QImage image(raster.Row(0), raster.Width(), raster.Height(),
                 static_cast<qsizetype>(raster.BytesPerLine()), QImage::Format_BGR888);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    PaintLabels(painter, drawn);
}
