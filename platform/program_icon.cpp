#include "program_icon.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace platform {

QList<int> ProgramIconSizes() {
    return {16, 24, 32, 48, 64, 128};
}

// Drawn here rather than through Qt's SVG icon plugin: a plugin that is not installed leaves the
// icon silently empty, while the SVG library is linked and so always there.
QIcon ProgramIcon() {
    QSvgRenderer renderer(QStringLiteral(":/spherebox/spherebox.svg"));
    if (!renderer.isValid())
        return {};
    QIcon icon;
    for (const int size : ProgramIconSizes()) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace platform
