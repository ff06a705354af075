#include "picture_file.h"

#include <QImageWriter>
#include <QSaveFile>

#include "Graph3d_2005.h"
#include "image_view.h"
#include "picture_image.h"
#include "svg_drawing.h"

std::optional<PictureFormat> PictureFormatOf(const QString& path) {
    if (path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        return PictureFormat::Png;
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
        return PictureFormat::Svg;
    return std::nullopt;
}

std::optional<QString> WritePictureFile(const QString& path, PictureFormat format,
                                        const TDraw3D& view) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    const platform::Raster& raster = view.Image->Picture();
    bool written = false;
    if (format == PictureFormat::Png) {
        QImageWriter writer(&file, "png");
        written = writer.write(PictureImage(raster));
        if (!written) {
            file.cancelWriting();
            return writer.errorString();
        }
    } else {
        const QByteArray svg = SvgDrawing(view.Drawn, raster.Width(), raster.Height());
        written = file.write(svg) == svg.size();
        if (!written) {
            const QString reason = file.errorString();
            file.cancelWriting();
            return reason;
        }
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}
