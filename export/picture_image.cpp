#include "picture_image.h"

QImage PictureImage(const platform::Raster& raster) {
    if (raster.Width() == 0 || raster.Height() == 0)
        return {};
    const QImage wrapped(raster.Row(0), raster.Width(), raster.Height(),
                         static_cast<qsizetype>(raster.BytesPerLine()), QImage::Format_BGR888);
    // RGB888 is what the PNG writer stores as 8-bit RGB without an alpha channel.
    return wrapped.convertToFormat(QImage::Format_RGB888);
}
