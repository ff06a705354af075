/*
 * Writes the record as XML in painting order, since later elements of an SVG cover earlier ones: a
 * white rectangle, the circles, the polylines, then the labels. An outer group holds the fill,
 * line width and round ends that the lines inherit. Within it openGroup closes the inner group
 * before it starts the next, so at most one is open, and the last is closed after the loops.
 */
#include "svg_drawing.h"

#include <QString>
#include <QXmlStreamWriter>

namespace {

QString Number(double value) {
    // Three decimals: a thousandth of a pixel, well below what the samples can tell apart.
    QString text = QString::number(value, 'f', 3);
    // Three decimals always leave a point in a finite number, so the cut stops there and spares
    // the zeros of a whole number: 2.500 becomes "2.5", and 100.000 becomes "100." and then "100".
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    // A value such as -0.0004 is written "-0.000" and cut to "-0".
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

// The lowest byte is red, the next green and the third blue, each padded to two hexadecimal
// digits: 0x804020 gives "#204080".
QString ColorText(std::uint32_t color) {
    return QStringLiteral("#%1%2%3")
        .arg(color & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((color >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((color >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

} // namespace

QByteArray SvgDrawing(const TPathRecord& drawn, int width, int height, double lineWidth) {
    QByteArray svg;
    QXmlStreamWriter xml(&svg);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("svg"));
    xml.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2000/svg"));
    xml.writeAttribute(QStringLiteral("width"), QString::number(width));
    xml.writeAttribute(QStringLiteral("height"), QString::number(height));
    xml.writeAttribute(QStringLiteral("viewBox"),
                       QStringLiteral("0 0 %1 %2").arg(width).arg(height));
    // An empty element takes the attributes written until the next element starts, and needs no
    // writeEndElement.
    xml.writeEmptyElement(QStringLiteral("rect"));
    xml.writeAttribute(QStringLiteral("width"), QString::number(width));
    xml.writeAttribute(QStringLiteral("height"), QString::number(height));
    xml.writeAttribute(QStringLiteral("fill"), QStringLiteral("#ffffff"));
    xml.writeStartElement(QStringLiteral("g"));
    xml.writeAttribute(QStringLiteral("fill"), QStringLiteral("none"));
    xml.writeAttribute(QStringLiteral("stroke-width"), Number(lineWidth));
    xml.writeAttribute(QStringLiteral("stroke-linejoin"), QStringLiteral("round"));
    xml.writeAttribute(QStringLiteral("stroke-linecap"), QStringLiteral("round"));
    // One group for each box, grid and the guides, named and stroked in their colour, so that an
    // editor can pick a box out whole. The marks first: they are guides, and the edges are drawn
    // over them.
    bool grouped = false;
    // Compared only once `grouped` is true, so this first value cannot be mistaken for an open box
    // 0.
    int groupShape = 0;
    const auto openGroup = [&](int shape, std::uint32_t color) {
        if (grouped)
            xml.writeEndElement(); // g
        grouped = true;
        groupShape = shape;
        xml.writeStartElement(QStringLiteral("g"));
        // The guides' group has no stroke, as each circle writes its own; the colour passed in
        // goes unused.
        if (shape == TPathRecord::kGuidesShape) {
            xml.writeAttribute(QStringLiteral("id"), QStringLiteral("guides"));
            return;
        }
        // Shape 0 is "box-1" and shape 1 "box-2"; among the negative ones, -2 is "grid-1" and -3
        // "grid-2".
        xml.writeAttribute(QStringLiteral("id"), shape >= 0
                                                     ? QStringLiteral("box-%1").arg(shape + 1)
                                                     : QStringLiteral("grid-%1").arg(-1 - shape));
        xml.writeAttribute(QStringLiteral("stroke"), ColorText(color));
    };
    if (drawn.CircleCount() > 0)
        openGroup(TPathRecord::kGuidesShape, 0);
    for (int c = 0; c < drawn.CircleCount(); ++c) {
        const TPathRecord::Circle& circle = drawn.CircleAt(c);
        xml.writeEmptyElement(QStringLiteral("circle"));
        xml.writeAttribute(QStringLiteral("cx"), Number(circle.x + 0.5));
        xml.writeAttribute(QStringLiteral("cy"), Number(circle.y + 0.5));
        xml.writeAttribute(QStringLiteral("r"), Number(circle.radius));
        xml.writeAttribute(QStringLiteral("stroke"), ColorText(circle.color));
    }
    for (int p = 0; p < drawn.PathCount(); ++p) {
        // PathAt returns a value; bound to this reference, it lives to the end of the loop's body.
        const TPathRecord::Path& path = drawn.PathAt(p);
        // Skipped before the group is chosen, so a shape with nothing but such paths opens no
        // group.
        if (path.count < 2)
            continue;
        // The paths of one shape must follow each other: a shape that came back after another
        // would open a second group with the same id.
        if (!grouped || path.shape != groupShape)
            openGroup(path.shape, path.color);
        QString points;
        for (int i = path.first; i < path.first + path.count; ++i) {
            const TPoint2D& point = drawn.PointAt(i);
            if (i != path.first)
                points += QLatin1Char(' ');
            points += Number(point.x + 0.5) + QLatin1Char(',') + Number(point.y + 0.5);
        }
        xml.writeEmptyElement(QStringLiteral("polyline"));
        xml.writeAttribute(QStringLiteral("points"), points);
        // Written on the line too, since the group's stroke is only the colour of its first path.
        xml.writeAttribute(QStringLiteral("stroke"), ColorText(path.color));
    }
    if (grouped)
        xml.writeEndElement(); // g
    // Closes the outer group, so that the labels do not inherit its line settings.
    xml.writeEndElement();     // g
    // The names last, over the lines. Each text stands at its anchor and is moved beside it by
    // dx and dy, so that x and y say which point it names.
    for (int k = 0; k < drawn.LabelCount(); ++k) {
        const TPathRecord::Label& label = drawn.LabelAt(k);
        xml.writeStartElement(QStringLiteral("text"));
        xml.writeAttribute(QStringLiteral("x"), Number(label.x + 0.5));
        xml.writeAttribute(QStringLiteral("y"), Number(label.y + 0.5));
        xml.writeAttribute(QStringLiteral("dx"), Number(label.OffsetX()));
        xml.writeAttribute(QStringLiteral("dy"), Number(label.OffsetY()));
        // A negative sideX holds the text's end at the anchor, so it runs off to the left; a
        // positive one holds its start, so it runs to the right.
        xml.writeAttribute(QStringLiteral("text-anchor"), label.sideX < 0 ? QStringLiteral("end")
                                                          : label.sideX == 0
                                                              ? QStringLiteral("middle")
                                                              : QStringLiteral("start"));
        xml.writeAttribute(QStringLiteral("font-family"), QStringLiteral("sans-serif"));
        xml.writeAttribute(QStringLiteral("font-size"), Number(label.size));
        xml.writeAttribute(QStringLiteral("fill"), ColorText(label.color));
        // Escapes characters such as < and &, so a label may contain them.
        xml.writeCharacters(QString::fromUtf8(label.text));
        xml.writeEndElement(); // text
    }
    xml.writeEndElement(); // svg
    xml.writeEndDocument();
    return svg;
}
