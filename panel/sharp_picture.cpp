#include "sharp_picture.h"

#include <QPainter>
#include <cmath>

#include "Graph3d_2005.h"
#include "draw_progress.h"
#include "drawing_painter.h"
#include "error_box.h"
#include "image_view.h"
#include "whole_drawing.h"

TSharpPicture::TSharpPicture() = default;
TSharpPicture::~TSharpPicture() = default;

void TSharpPicture::SetLineWidth(int width) {
    lineWidth_ = width >= 1 && width <= kMaxLineWidth ? width : kDevicePixel;
}

namespace {

// The device pixels that cover `logical` pixels: at a fractional ratio the last one is partly
// outside and cut off by the control.
int DevicePixels(int logical, double ratio) {
    return static_cast<int>(std::ceil(logical * ratio - 1e-9));
}

} // namespace

const TPathRecord& TSharpPicture::TraceAtDevicePixels(const TDraw3D& shown,
                                                      const TPictureValues* values, int width,
                                                      int height, TDrawProgress* progress) {
    if (!device_) {
        device_ = std::make_unique<TDraw3D>();
        whole_ = std::make_unique<TWholeDrawing>(device_->Drawn);
    }
    TDraw3D& device = *device_;
    if (device.Image->Picture().Width() != width || device.Image->Picture().Height() != height)
        device.SetImageSize(width, height);
    device.CopyChoices(shown);
    device.ClearImage(255, 255, 255);
    // The raster's drawing has reported a fault already: here it only ends the drawing, and what
    // was traced up to it is shown, as on the raster. The names are painted with the lines.
    if (values) {
        bool cancelled = false;
        device.Progress = progress;
        platform::CatchError([&] {
            try {
                DrawPictureValues(device, *values, false);
            } catch (const TDrawingCancelled&) {
                cancelled = true;
            }
        });
        device.Progress = nullptr;
        if (cancelled)
            throw TDrawingCancelled();
    }
    return *whole_;
}

bool TSharpPicture::Traces(const TDraw3D& shown) const {
    if (!on_)
        return false;
    const platform::ImageView& image = *shown.Image;
    const double ratio = image.devicePixelRatioF();
    return DevicePixels(image.width(), ratio) != shown.Image->Picture().Width() ||
           DevicePixels(image.height(), ratio) != shown.Image->Picture().Height() ||
           shown.Drawn.Overflowed();
}

void TSharpPicture::Draw(TDraw3D& shown, const TPictureValues* values, TDrawProgress* progress) {
    platform::ImageView& image = *shown.Image;
    if (!on_) {
        image.SetShowsSharp(false);
        image.SharpPicture() = QImage();
        whole_.reset();
        device_.reset();
        drawing_ = nullptr;
        return;
    }
    const double ratio = image.devicePixelRatioF();
    const int width = DevicePixels(image.width(), ratio);
    const int height = DevicePixels(image.height(), ratio);
    // At the raster's own size the raster's drawing is the one to paint: traced again, it would
    // come out the same, unless the raster's record had no room for every line.
    drawing_ = &shown.Drawn;
    if (Traces(shown)) {
        try {
            drawing_ = &TraceAtDevicePixels(shown, values, width, height, progress);
        } catch (const TDrawingCancelled&) {
            // What the sharp picture shows was painted from a drawing that the tracing overwrote.
            drawing_ = nullptr;
            throw;
        }
    } else {
        whole_.reset();
        device_.reset();
    }
    QImage& picture = image.SharpPicture();
    if (picture.width() != width || picture.height() != height)
        picture = QImage(width, height, QImage::Format_RGB32);
    // Painted in device pixels; the ratio, set after, only tells the screen how to show it.
    picture.setDevicePixelRatio(1);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        const double lineWidth = lineWidth_ == kDevicePixel ? 1 : lineWidth_ * ratio;
        PaintDrawing(painter, *drawing_, {true, lineWidth});
    }
    picture.setDevicePixelRatio(ratio);
    image.SetShowsSharp(true);
    image.MarkForRepaint();
}
