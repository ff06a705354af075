#pragma once
// Sharp Picture: the view window's picture drawn once more at the screen's device pixels, its
// curves traced at that resolution and its lines antialiased over the unrounded samples, and
// shown in the raster's place. The raster stays the picture of record, the one saved and copied.

#include <memory>

#include "picture_values.h"

class TDraw3D;
class TDrawProgress;
class TPathRecord;
class TWholeDrawing;

class TSharpPicture {
public:
    TSharpPicture();
    ~TSharpPicture();

    // The widths a user can choose: one device pixel, the thinnest line the screen shows, or
    // 1 to kMaxLineWidth logical pixels.
    static constexpr int kDevicePixel = 0;
    static constexpr int kMaxLineWidth = 3;

    bool IsOn() const { return on_; }
    void SetOn(bool on) { on_ = on; }
    int LineWidth() const { return lineWidth_; }
    // Takes a width in logical pixels, or kDevicePixel; anything else counts as kDevicePixel.
    void SetLineWidth(int width);

    // On: draws `values` (or, without them, nothing: a white picture) with the shown view's
    // choices at the device pixels of its screen and shows it there. Off: shows the raster and
    // lets the sharp picture's memory go. A fault stops the drawing where it happened, as it does
    // the raster's; nothing is thrown. A tracing at the device pixels tells `progress`, and when
    // that cancels it, the sharp picture shown stays as it was and TDrawingCancelled is thrown.
    void Draw(TDraw3D& shown, const TPictureValues* values, TDrawProgress* progress = nullptr);
    // Whether Draw would trace the shown view's drawing again, at the device pixels.
    bool Traces(const TDraw3D& shown) const;

    // The drawing the sharp picture was last painted from: traced at the device pixels, or the
    // raster's own where they are the raster's pixels; none while it is off, or once a tracing
    // was cancelled.
    const TPathRecord* Drawing() const { return drawing_; }

private:
    // Draws `values` (or nothing) with the shown view's choices in a view of width x height
    // pixels kept for the purpose; returns its drawing.
    const TPathRecord& TraceAtDevicePixels(const TDraw3D& shown, const TPictureValues* values,
                                           int width, int height, TDrawProgress* progress);

    bool on_ = false;
    int lineWidth_ = kDevicePixel;
    std::unique_ptr<TDraw3D> device_;
    // Everything device_ draws, however many lines; it ends before device_ does.
    std::unique_ptr<TWholeDrawing> whole_;
    const TPathRecord* drawing_ = nullptr;
};
