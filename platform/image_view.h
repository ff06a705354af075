#pragma once
// The image control: shows its raster unscaled from its top-left corner and repaints when a line
// or a clear has changed it. The raster is only copied to paint it. In its place it may show a
// sharp picture: the same drawing at the screen's device pixels.

#include <QImage>
#include <QWidget>

#include "canvas.h"
#include "raster.h"

namespace platform {

class ImageView : public QWidget, public RepaintListener {
    Q_OBJECT
public:
    explicit ImageView(QWidget* parent = nullptr);

    Raster& Picture() { return picture_; }
    const Raster& Picture() const { return picture_; }
    Canvas& GetCanvas() { return canvas_; }

    // The sharp picture, its device pixel ratio set, and whether it is shown instead of the
    // raster; the raster stays what is saved and copied.
    QImage& SharpPicture() { return sharp_; }
    const QImage& SharpPicture() const { return sharp_; }
    bool ShowsSharp() const { return showsSharp_; }
    void SetShowsSharp(bool shows);

    // Asks for one repaint however often it is called before the paint comes.
    void MarkForRepaint() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Raster picture_;
    Canvas canvas_{picture_, this};
    bool repaintPending_ = false;
    QImage sharp_;
    bool showsSharp_ = false;
};

} // namespace platform
