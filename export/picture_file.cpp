/*
 * Saves a view's picture in one of three formats. WritePictureFile chooses the record, refuses an
 * overflowed one where its lines are needed, and builds the file's bytes in memory. Only then does
 * it go to the path, so an encoding that fails returns before the file is touched.
 */
#include "picture_file.h"

#include <QBuffer>
#include <QImageWriter>

#include "Graph3d_2005.h"
#include "image_view.h"
#include "picture_image.h"
#include "svg_drawing.h"
#include "whole_file.h"

// Only the end of the name counts: "a.PNG" is a PNG, while "a.png.bak" has no format.
std::optional<PictureFormat> PictureFormatOf(const QString& path) {
    if (path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        return PictureFormat::Png;
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
        return PictureFormat::Svg;
    if (path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return PictureFormat::Pdf;
    return std::nullopt;
}

std::optional<QString> IncompleteDrawing(const TPathRecord& drawing) {
    if (!drawing.Overflowed())
        return std::nullopt;
    return QStringLiteral("the drawing has more lines than a picture of vectors holds (%1 lines "
                          "of %2 points in all); it can be saved as a PNG in the plain style, "
                          "one pixel wide without antialiasing")
        .arg(TDrawnPaths::kMaxPaths)
        .arg(TDrawnPaths::kMaxPoints);
}

std::optional<QString> WritePictureFile(const QString& path, PictureFormat format,
                                        const TDraw3D& view, const PictureStyle& style,
                                        const PageOptions& page, const TPathRecord* drawing) {
    // The raster gives the size for every format, even when `drawing` is passed in, so that
    // drawing must have been made for a picture of the same size.
    const platform::Raster& raster = view.Image->Picture();
    const TPathRecord& drawn = drawing ? *drawing : view.Drawn;
    // A plain PNG takes its pixels from the raster and does not read the record's lines, so it can
    // be saved even when some were left out.
    if (format != PictureFormat::Png || !style.Plain())
        if (std::optional<QString> incomplete = IncompleteDrawing(drawn))
            return incomplete;
    if (format == PictureFormat::Pdf)
        return platform::WriteWholeFile(
            path, PdfDocument(drawn, raster.Width(), raster.Height(), style, page));
    if (format == PictureFormat::Svg)
        return platform::WriteWholeFile(
            path, SvgDrawing(drawn, raster.Width(), raster.Height(), style.lineWidth));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The format is named here because a buffer has no file name to tell it by.
    QImageWriter writer(&buffer, "png");
    const QImage image = style.Plain()
                             ? PictureImage(raster)
                             : PaintedPicture(drawn, raster.Width(), raster.Height(), style);
    if (!writer.write(image))
        return writer.errorString();
    return platform::WriteWholeFile(path, png);
}
