#pragma once
// The image control: shows its raster unscaled from its top-left corner and repaints when a line
// or a clear has changed it. The raster is only copied to paint it. In its place it may show a
// sharp picture: the same drawing at the screen's device pixels. Marks may be painted over either.

#include <QImage>
#include <QPointF>
#include <QWidget>
#include <array>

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

    // The points marked with small squares over the picture, at most kMaxMarks: on the screen
    // only, never in the raster, so that what is saved or copied holds none. None clears them.
    static constexpr int kMaxMarks = 8;
    void SetMarks(const std::array<QPointF, kMaxMarks>& points, int count);
    int MarkCount() const { return markCount_; }

    // While a drawing that may be cancelled runs, the screen keeps showing the picture from
    // before it: HoldPicture moves that picture aside and gives the raster spare pixels of its
    // size to draw on; ReleasePicture shows the raster again, with `restore` the held picture
    // put back in it. The spare pixels are kept for the next drawing.
    void HoldPicture();
    void ReleasePicture(bool restore);
    bool HoldsPicture() const { return holding_; }

    // Asks for one repaint however often it is called before the paint comes.
    void MarkForRepaint() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Raster picture_;
    Raster held_; // the picture shown while holding; the spare pixels otherwise
    bool holding_ = false;
    Canvas canvas_{picture_, this};
    bool repaintPending_ = false;
    QImage sharp_;
    bool showsSharp_ = false;
    std::array<QPointF, kMaxMarks> marks_{};
    int markCount_ = 0;
};

} // namespace platform
