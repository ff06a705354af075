#pragma once
// The view window's dial: a strip under the picture with a slider for the lens dial's k, or for
// Panini's d, shown while one of those two projections is chosen and hidden otherwise, and the
// keys [ and ] that step the number by 0.05 while the view window is active.

#include <QObject>

#include "projection.h"

class QAction;
class QLabel;
class QSlider;
class QWidget;
class TDraw3D;

class TLensDial : public QObject {
    Q_OBJECT
public:
    // The slider's range for k and d in hundredths, and its step.
    static constexpr int kLensLow = -100;
    static constexpr int kLensHigh = 100;
    static constexpr int kPaniniLow = 0;
    static constexpr int kPaniniHigh = 200;
    static constexpr int kStep = 5;

    // Builds the hidden strip in the view window, and the keys' actions there; owned by
    // `parent`.
    TLensDial(TDraw3D& view, QObject* parent);

    QWidget* Strip() const { return strip_; }
    QSlider* Slider() const { return slider_; }
    QLabel* Label() const { return label_; }
    QAction* StepDownAction() const { return stepDown_; }
    QAction* StepUpAction() const { return stepUp_; }

    // Whether the projection has a number that the dial sets.
    static bool HasNumber(TProjection projection);
    // The number that one step of a key gives from `value`, up (+1) or down (-1): to the next
    // hundredth 0.05 away, kept within the slider's range; a value beyond the range already
    // steps back towards it and no further away.
    static double Stepped(TProjection projection, double value, int direction);
    // The label's text: "k = 0.35", and at the named points of the dial the projection's name,
    // "k = 0.5 (stereographic)"; "d = 1" for Panini.
    static QString LabelText(TProjection projection, double value);

    // Shows the strip for the view's projection or hides it, and sets the slider, the keys and
    // the label to the view's number; moves nothing else and signals nothing. Returns the
    // footer's height before, which differs from the view's FooterHeight() when the strip came
    // or went.
    int Follow();

signals:
    // The user set the number to `value`: by the slider, by its keys or by [ and ]. `continuing`
    // when the value is a later one of the same slider movement (press, drag, release).
    void Turned(double value, bool continuing);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Lays the strip along the bottom of the view window's client area, over the footer.
    void Place();
    // One press of [ (-1) or ]: the view's number stepped, unless it stands at that end.
    void Step(int direction);

    TDraw3D& view_;
    QWidget* window_; // the view as a plain widget: its events come also while it is destroyed
    QWidget* strip_ = nullptr;
    QLabel* label_ = nullptr;
    QSlider* slider_ = nullptr;
    QAction* stepDown_ = nullptr;
    QAction* stepUp_ = nullptr;
    bool movementStarted_ = false; // the slider's press has sent a value already
};
