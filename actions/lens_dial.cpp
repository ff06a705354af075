#include "lens_dial.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>
#include <cmath>

#include "Graph3d_2005.h"
#include "number_text.h"
#include "window_action.h"

namespace {

// The dial's named points: k of the five radially symmetric projections.
constexpr struct {
    int hundredths;
    TProjection projection;
} kNamedPoints[] = {{100, TProjection::Rectilinear},
                    {50, TProjection::Stereographic},
                    {0, TProjection::Equidistant},
                    {-50, TProjection::Equisolid},
                    {-100, TProjection::Orthographic}};

// The slider's ends, in hundredths, for the projection's number.
int Low(TProjection projection) {
    // Every projection but Lens gets Panini's ends here, so HasNumber has to be asked first.
    return projection == TProjection::Lens ? TLensDial::kLensLow : TLensDial::kPaniniLow;
}
int High(TProjection projection) {
    return projection == TProjection::Lens ? TLensDial::kLensHigh : TLensDial::kPaniniHigh;
}

// The view's number that the dial sets.
double NumberOf(const TDraw3D& view) {
    return view.Projection == TProjection::Lens ? view.LensK : view.PaniniD;
}

} // namespace

TLensDial::TLensDial(TDraw3D& view, QObject* parent)
    : QObject(parent), view_(view), window_(&view) {
    strip_ = new QWidget(&view);
    strip_->setObjectName(QStringLiteral("LensDial"));
    auto* layout = new QHBoxLayout(strip_);
    layout->setContentsMargins(8, 4, 8, 4);
    label_ = new QLabel(strip_);
    // Wide enough for the longest text, so that the slider does not shift as the text changes.
    label_->setMinimumWidth(label_->fontMetrics().horizontalAdvance(
        LabelText(TProjection::Lens, -0.05) + QStringLiteral(" (stereographic)")));
    slider_ = new QSlider(Qt::Horizontal, strip_);
    slider_->setSingleStep(kStep);
    slider_->setPageStep(25);
    // The marks fall on the dial's named points, every half.
    slider_->setTickPosition(QSlider::TicksBelow);
    slider_->setTickInterval(50);
    // Clicks and drags leave the focus where it was: the arrows keep turning the box. Tab
    // reaches the slider for its own keys.
    slider_->setFocusPolicy(Qt::TabFocus);
    slider_->setToolTip(QStringLiteral("[ and ] step it by 0.05"));
    layout->addWidget(label_);
    layout->addWidget(slider_, 1);
    strip_->hide();

    // Only the press clears the flag, so the first value after it counts as a new movement.
    connect(slider_, &QSlider::sliderPressed, this, [this] { movementStarted_ = false; });
    connect(slider_, &QSlider::valueChanged, this, [this](int hundredths) {
        // A drag through 10, 15 and 20 emits false, true, true. A change while the slider is not
        // held down, as by its own keys, emits false.
        const bool continuing = slider_->isSliderDown() && movementStarted_;
        movementStarted_ = slider_->isSliderDown();
        emit Turned(hundredths / 100.0, continuing);
    });

    const auto key = [this](const QString& text, Qt::Key shortcut, int direction) {
        QAction* action = platform::MakeWindowAction(text, QKeySequence(shortcut), this);
        // Off until Follow finds a projection with a number.
        action->setEnabled(false);
        connect(action, &QAction::triggered, this, [this, direction] { Step(direction); });
        view_.addAction(action);
        return action;
    };
    stepDown_ = key(QStringLiteral("Dial Down"), Qt::Key_BracketLeft, -1);
    stepUp_ = key(QStringLiteral("Dial Up"), Qt::Key_BracketRight, 1);
    view.installEventFilter(this);
}

bool TLensDial::HasNumber(TProjection projection) {
    return projection == TProjection::Lens || projection == TProjection::Panini;
}

double TLensDial::Stepped(TProjection projection, double value, int direction) {
    const double low = Low(projection) / 100.0;
    const double high = High(projection) / 100.0;
    // An unchanged result tells Step that there is nothing to announce.
    if ((direction > 0 && value >= high) || (direction < 0 && value <= low))
        return value;
    // Rounding to whole hundredths drops finer digits: 0.333 up is 33.3 + 5 = 38.3, so 0.38.
    const double stepped = std::round(value * 100 + direction * kStep) / 100;
    // The upper bound grows to the value itself, so a d of 5 steps down to 4.95 instead of falling
    // to 2. A k of 0.98 stepped up gives 1.03 and is cut to 1.
    return std::clamp(stepped, low, std::max(high, value));
}

QString TLensDial::LabelText(TProjection projection, double value) {
    // + 0.0 makes -0 the plain 0.
    QString text =
        (projection == TProjection::Lens ? QStringLiteral("k = ") : QStringLiteral("d = ")) +
        QString::fromStdString(platform::RoundedText(value + 0.0, 3));
    // Exact comparison works because the slider and Stepped also divide whole hundredths by 100; a
    // k of 0.4999 gets no name.
    if (projection == TProjection::Lens)
        for (const auto& point : kNamedPoints)
            if (value == point.hundredths / 100.0)
                text += QStringLiteral(" (%1)").arg(
                    QString::fromLatin1(ProjectionName(point.projection)));
    return text;
}

int TLensDial::Follow() {
    const int previous = view_.FooterHeight();
    const TProjection projection = view_.Projection;
    const bool shown = HasNumber(projection);
    stepDown_->setEnabled(shown);
    stepUp_->setEnabled(shown);
    if (shown) {
        const QSignalBlocker quiet(slider_);
        const double value = NumberOf(view_);
        slider_->setRange(Low(projection), High(projection));
        // A number beyond the slider's range (a scene's d of 5, say) shows at its end.
        const double hundredths =
            std::clamp(value * 100, double(Low(projection)), double(High(projection)));
        slider_->setValue(static_cast<int>(std::lround(hundredths)));
        label_->setText(LabelText(projection, value));
    }
    view_.SetFooterHeight(shown ? strip_->sizeHint().height() : 0);
    // The window remembers its focus while it is inactive, and gives it back when activated:
    // a slider hidden with that focus would take the keys meant for the view.
    if (!shown && window_->focusWidget() == slider_)
        window_->setFocus(Qt::OtherFocusReason);
    strip_->setVisible(shown);
    Place();
    return previous;
}

void TLensDial::Step(int direction) {
    if (!HasNumber(view_.Projection))
        return;
    const double value = NumberOf(view_);
    const double stepped = Stepped(view_.Projection, value, direction);
    // The view is not changed here, and each key press counts as a movement of its own.
    if (stepped != value)
        emit Turned(stepped, false);
}

void TLensDial::Place() {
    const int height = view_.FooterHeight();
    strip_->setGeometry(0, window_->height() - height, window_->width(), height);
    strip_->raise();
}

bool TLensDial::eventFilter(QObject* watched, QEvent* event) {
    // isVisibleTo ignores whether the window itself is on screen, so a resize before it is shown
    // still places the strip.
    if (watched == window_ && event->type() == QEvent::Resize && strip_->isVisibleTo(window_))
        Place();
    return QObject::eventFilter(watched, event);
}
