#include "painted_picture.h"

#include <QPainter>
#include <QPolygonF>

#include "label_painter.h"

namespace {

QColor ColorOf(std::uint32_t color) {
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

QPen PenOf(std::uint32_t color, double width) {
    QPen pen(ColorOf(color), width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

} // namespace

QImage PaintedPicture(const TDrawnPaths& drawn, int width, int height, const PictureStyle& style) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintDrawing(painter, drawn, style);
    return image;
}

void PaintDrawing(QPainter& painter, const TDrawnPaths& drawn, const PictureStyle& style) {
    painter.setRenderHint(QPainter::Antialiasing, style.antialias);
    painter.setBrush(Qt::NoBrush);
    // Guides' marks first: the edges are drawn over them.
    for (int c = 0; c < drawn.CircleCount(); ++c) {
        const TDrawnPaths::Circle& circle = drawn.CircleAt(c);
        painter.setPen(PenOf(circle.color, style.lineWidth));
        painter.drawEllipse(QPointF(circle.x + 0.5, circle.y + 0.5), circle.radius, circle.radius);
    }
    QPolygonF line;
    for (int p = 0; p < drawn.PathCount(); ++p) {
        const TDrawnPaths::Path& path = drawn.PathAt(p);
        if (path.count < 2)
            continue;
        line.clear();
        for (int i = path.first; i < path.first + path.count; ++i) {
            const TPoint2D& point = drawn.PointAt(i);
            line << QPointF(point.x + 0.5, point.y + 0.5);
        }
        painter.setPen(PenOf(path.color, style.lineWidth));
        painter.drawPolyline(line);
    }
    PaintLabels(painter, drawn);
}
