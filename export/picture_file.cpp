#include "picture_file.h"

#include <QBuffer>
#include <QImageWriter>

#include "Graph3d_2005.h"
#include "image_view.h"
#include "picture_image.h"
#include "svg_drawing.h"
#include "whole_file.h"

namespace {

// The extensions of the formats, each with the format it names; the first is the one added to a
// name that has none.
const struct {
    const char* extension;
    PictureFormat format;
} kExtensions[] = {{"png", PictureFormat::Png},
                   {"jpg", PictureFormat::Jpeg},
                   {"jpeg", PictureFormat::Jpeg},
                   {"svg", PictureFormat::Svg},
                   {"pdf", PictureFormat::Pdf}};

// The quality a JPEG is written at: its lines keep sharp edges, at a fraction of the PNG's size.
constexpr int kJpegQuality = 92;

} // namespace

std::optional<PictureFormat> PictureFormatOf(const QString& path) {
    for (const auto& known : kExtensions)
        if (path.endsWith(QLatin1Char('.') + QLatin1String(known.extension), Qt::CaseInsensitive))
            return known.format;
    return std::nullopt;
}

QString PictureExtension(PictureFormat format) {
    for (const auto& known : kExtensions)
        if (known.format == format)
            return QLatin1Char('.') + QLatin1String(known.extension);
    return QString();
}

QString PictureExtensions() {
    QStringList names;
    for (const auto& known : kExtensions)
        names << QLatin1Char('.') + QLatin1String(known.extension);
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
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
    const platform::Raster& raster = view.Image->Picture();
    const TPathRecord& drawn = drawing ? *drawing : view.Drawn;
    const bool pixels = format == PictureFormat::Png || format == PictureFormat::Jpeg;
    if (!pixels || !style.Plain())
        if (std::optional<QString> incomplete = IncompleteDrawing(drawn))
            return incomplete;
    if (format == PictureFormat::Pdf)
        return platform::WriteWholeFile(
            path, PdfDocument(drawn, raster.Width(), raster.Height(), style, page));
    if (format == PictureFormat::Svg)
        return platform::WriteWholeFile(
            path, SvgDrawing(drawn, raster.Width(), raster.Height(), style.lineWidth));
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format == PictureFormat::Jpeg ? "jpeg" : "png");
    if (format == PictureFormat::Jpeg)
        writer.setQuality(kJpegQuality);
    const QImage image = style.Plain()
                             ? PictureImage(raster)
                             : PaintedPicture(drawn, raster.Width(), raster.Height(), style);
    if (!writer.write(image))
        return writer.errorString();
    return platform::WriteWholeFile(path, encoded);
}
