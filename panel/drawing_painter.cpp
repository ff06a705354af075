#include "drawing_painter.h"

#include <QLineF>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygonF>

#include "label_painter.h"

namespace {

QPen PenOf(std::uint32_t color, double width, bool squareEnds = false) {
    QPen pen(ColorOf(color), width);
    pen.setCapStyle(squareEnds ? Qt::SquareCap : Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

} // namespace

void PaintDrawing(QPainter& painter, const TPathRecord& drawn, const PictureStyle& style) {
    painter.setRenderHint(QPainter::Antialiasing, style.antialias);
    painter.setBrush(Qt::NoBrush);
    // Guides' marks first: the edges are drawn over them.
    for (int c = 0; c < drawn.CircleCount(); ++c) {
        const TPathRecord::Circle& circle = drawn.CircleAt(c);
        painter.setPen(PenOf(circle.color, style.lineWidth));
        painter.drawEllipse(QPointF(circle.x + 0.5, circle.y + 0.5), circle.radius, circle.radius);
    }
    // On a raster, a line wider than a pixel costs several times more as one long polyline than
    // chord by chord: its whole outline is filled at once. Square ends between chords close the
    // joins as round ones would, to within the chords' small turns. A page keeps whole polylines,
    // whose joins stay clean however far it is zoomed.
    const bool chordByChord = style.lineWidth > 1 && painter.paintEngine() &&
                              painter.paintEngine()->type() == QPaintEngine::Raster;
    QPolygonF line;
    for (int p = 0; p < drawn.PathCount(); ++p) {
        const TPathRecord::Path& path = drawn.PathAt(p);
        if (path.count < 2)
            continue;
        line.clear();
        for (int i = path.first; i < path.first + path.count; ++i) {
            const TPoint2D& point = drawn.PointAt(i);
            line << QPointF(point.x + 0.5, point.y + 0.5);
        }
        painter.setPen(PenOf(path.color, style.lineWidth));
        if (!chordByChord) {
            painter.drawPolyline(line);
            continue;
        }
        // The path's own ends stay round, as at a corner of the box where two edges meet.
        const qsizetype last = line.size() - 1;
        for (qsizetype i = 1; i <= last; ++i) {
            if (i == 2)
                painter.setPen(PenOf(path.color, style.lineWidth, true));
            if (i == last && i > 1)
                painter.setPen(PenOf(path.color, style.lineWidth));
            painter.drawLine(QLineF(line[i - 1], line[i]));
        }
    }
    PaintLabels(painter, drawn);
}
