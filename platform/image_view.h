#pragma once
// The image control: shows its raster unscaled from its top-left corner and repaints when a line
// or a clear has changed it. The raster is only copied to paint it.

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

    // Asks for one repaint however often it is called before the paint comes.
    void MarkForRepaint() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Raster picture_;
    Canvas canvas_{picture_, this};
    bool repaintPending_ = false;
};

} // namespace platform
