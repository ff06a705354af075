#include "view_gestures.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "ControlPanel.h"
#include "Graph3d_2005.h"
#include "error_box.h"
#include "image_view.h"
#include "number_text.h"
#include "scene_panel.h"
#include "view_moves.h"
#include "view_step.h"

namespace {

constexpr long double kDegreesPerPixel = 0.5L; // a drag turns half a degree per pixel
constexpr long double kDegreesPerKey = 5;      // an arrow key turns as a 10-pixel drag does
constexpr long double kZoomPerNotch = 1.25L;   // world window, per wheel notch or key
constexpr long double kEyePerNotch = 1.1L;     // eye's distance, per wheel notch or key
constexpr double kNotchDelta = 120;            // the angle delta of one notch
constexpr qint64 kWheelRunMs = 500;            // notches closer than this are one step
constexpr int kGestureDigits = 6;              // significant digits of the texts a gesture writes
// How far a world window's edge may lie from its text, as a part of the window's width: a
// thousandth of a pixel on a 1000-pixel picture, so that zooming about the pointer never
// wanders and a window narrowed far beyond six digits still zooms on.
constexpr long double kEdgeTolerance = 1e-6L;

// The view at start-up: the texts Home writes. The top edge is derived from the others.
struct HomeText {
    QString TViewTexts::*text;
    const char* value;
};
constexpr HomeText kHome[] = {
    {&TViewTexts::alfa, "20"}, {&TViewTexts::beta, "30"}, {&TViewTexts::distance, "9"},
    {&TViewTexts::x1, "-4"},   {&TViewTexts::x2, "7"},    {&TViewTexts::y1, "-7"},
};

// The number a view field's text gives, or nothing when Start would refuse the text (an
// overflow included, which Start reports itself).
std::optional<double> NumberOf(const QString& text) {
    try {
        return platform::TextToNumber(text.toStdString());
    } catch (const platform::FloatFault&) {
        platform::ClearFaults();
        return std::nullopt;
    }
}

// The value as a gesture writes it: at most six significant digits, which a field shows whole.
// The picture is drawn from this text, so that the fields and the picture agree.
QString TextOf(double value) {
    return QString::fromStdString(platform::RoundedText(value, kGestureDigits));
}

// A world window's edge as a gesture writes it: as TextOf, with the further digits that keep it
// within kEdgeTolerance of the window's width.
QString EdgeTextOf(double value, long double width) {
    const long double tolerance = kEdgeTolerance * fabsl(width);
    for (int digits = kGestureDigits; digits < 17; ++digits) {
        const std::string text = platform::RoundedText(value, digits);
        const std::optional<double> back = NumberOf(QString::fromStdString(text));
        if (back && fabsl(static_cast<long double>(*back) - value) <= tolerance)
            return QString::fromStdString(text);
    }
    return QString::fromStdString(platform::ShortestText(value));
}

// Sets the angles of `texts` to those of `base` turned; false when an angle text is refused.
bool Turn(const TViewTexts& base, long double right, long double down, TViewTexts& texts) {
    const std::optional<double> alfa = NumberOf(base.alfa);
    const std::optional<double> beta = NumberOf(base.beta);
    if (!alfa || !beta)
        return false;
    const TViewAngles turned = TurnedAngles({*alfa, *beta}, right, down);
    texts.alfa = TextOf(turned.alfa);
    texts.beta = TextOf(turned.beta);
    return true;
}

// Sets the left, right and bottom edges of `texts` to the window zoomed about a picture point;
// the top edge is left for the panel to derive. False when an edge's text is refused.
bool Zoom(const QWidget& picture, QPointF at, long double factor, TViewTexts& texts) {
    const std::optional<double> x1 = NumberOf(texts.x1), x2 = NumberOf(texts.x2);
    const std::optional<double> y1 = NumberOf(texts.y1), y2 = NumberOf(texts.y2);
    if (!x1 || !x2 || !y1 || !y2)
        return false;
    const TWorldWindow zoomed = ZoomedWindow({*x1, *x2, *y1, *y2}, at.x(), at.y(), picture.width(),
                                             picture.height(), factor);
    const long double width = static_cast<long double>(zoomed.x2) - zoomed.x1;
    texts.x1 = EdgeTextOf(zoomed.x1, width);
    texts.x2 = EdgeTextOf(zoomed.x2, width);
    texts.y1 = EdgeTextOf(zoomed.y1, width);
    return true;
}

// Moves the eye of `texts` nearer by the factor; false when the distance's text is refused.
bool MoveEye(long double factor, TViewTexts& texts) {
    const std::optional<double> distance = NumberOf(texts.distance);
    if (!distance)
        return false;
    texts.distance = TextOf(NearerDistance(*distance, factor));
    return true;
}

// Sets `texts` to the start-up view, all but the top edge, which the panel derives.
bool GoHome(TViewTexts& texts) {
    for (const HomeText& home : kHome)
        texts.*home.text = QString::fromLatin1(home.value);
    return true;
}

// The picture point at the world window's centre.
QPointF PictureCentre(const QWidget& picture) {
    return QPointF(picture.width() / 2.0, picture.height() / 2.0);
}

} // namespace

TViewGestures* TViewGestures::Attach(TControl_Panel& panel, TDraw3D& view) {
    return new TViewGestures(panel, view);
}

TViewGestures::TViewGestures(TControl_Panel& panel, TDraw3D& view)
    : QObject(&view), panel_(&panel), view_(&view), window_(&view), picture_(view.Image) {
    setObjectName(QStringLiteral("ViewGestures"));
    clock_.start();
    shown_ = Shown();
    connect(&panel, &TControl_Panel::Drawn, this, [this] { Record(tr("Start")); });

    undoAction_ = new QAction(tr("&Undo"), this);
    undoAction_->setObjectName(QStringLiteral("UndoViewAction"));
    undoAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redoAction_ = new QAction(tr("&Redo"), this);
    redoAction_->setObjectName(QStringLiteral("RedoViewAction"));
    redoAction_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // Their texts name the step they would take; lists of commands call them by these names.
    undoAction_->setProperty("commandName", tr("Undo"));
    redoAction_->setProperty("commandName", tr("Redo"));
    undoAction_->setEnabled(false);
    redoAction_->setEnabled(false);
    connect(&steps_, &QUndoStack::canUndoChanged, undoAction_, &QAction::setEnabled);
    connect(&steps_, &QUndoStack::canRedoChanged, redoAction_, &QAction::setEnabled);
    connect(&steps_, &QUndoStack::undoTextChanged, undoAction_, [this](const QString& step) {
        undoAction_->setText(step.isEmpty() ? tr("&Undo") : tr("&Undo %1").arg(step));
    });
    connect(&steps_, &QUndoStack::redoTextChanged, redoAction_, [this](const QString& step) {
        redoAction_->setText(step.isEmpty() ? tr("&Redo") : tr("&Redo %1").arg(step));
    });
    connect(undoAction_, &QAction::triggered, this, &TViewGestures::Undo);
    connect(redoAction_, &QAction::triggered, this, &TViewGestures::Redo);
    view.addAction(undoAction_);
    view.addAction(redoAction_);

    view.Image->setCursor(Qt::OpenHandCursor);
    view.Image->installEventFilter(this);
    view.installEventFilter(this);
}

bool TViewGestures::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picture_) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            return OnMouse(static_cast<QMouseEvent*>(event));
        case QEvent::Wheel:
            return OnWheel(static_cast<QWheelEvent*>(event));
        default:
            break;
        }
    } else if (watched == window_ && event->type() == QEvent::KeyPress) {
        return OnKey(static_cast<QKeyEvent*>(event));
    }
    return QObject::eventFilter(watched, event);
}

// Everything a step does runs inside the error guards: no exception leaves this function. A
// failure shows its one box, and the texts written stay, as a step of their own, so that undo
// goes back to the last view that drew.
bool TViewGestures::RunStep(const QString& name, int run, bool deriveTop, const Change& change) {
    if (inStep_ || !panel_)
        return false;
    inStep_ = true;
    const Scene beforeScene = Shown();
    const TViewTexts before = ReadViewTexts(*panel_);
    TViewTexts after = before;
    bool readable = true;
    const std::optional<std::string> error =
        platform::CatchError([&] { readable = change(after); });
    bool drew = false;
    if (error) {
        platform::ShowErrorBox(*error);
    } else if (!readable) {
        // Start names the refused field in its box and hands the field back to the user.
        panel_->RunStart();
    } else if (after == before) {
        drew = true; // the view stays where it is: nothing to draw, nothing to undo
    } else {
        WriteViewTexts(*panel_, after);
        const std::optional<std::string> topError =
            deriveTop ? platform::CatchError([this] { panel_->SetY2(); }) : std::nullopt;
        if (topError)
            platform::ShowErrorBox(*topError);
        else
            drew = panel_->RunStart();
        if (!topError && panel_->DrawingCancelled()) {
            // The user stopped the drawing: the view stays as it was, texts and all, no step.
            WriteViewTexts(*panel_, before);
        } else {
            shown_ = Shown();
            Push(
                new TViewStep(*panel_, *view_, memory_, name, beforeScene, shown_, drew ? run : 0));
        }
    }
    inStep_ = false;
    return drew;
}

// Only a plain left-button drag is ours; other buttons and modified clicks are left to others.
bool TViewGestures::OnMouse(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (event->button() != Qt::LeftButton || event->modifiers() != Qt::NoModifier)
            return false;
        if (!inStep_) {
            EndDrag();
            BeginDrag(at);
        }
        return true;
    case QEvent::MouseMove:
        if (!dragging_)
            return false;
        latestAt_ = at;
        if (!(event->buttons() & Qt::LeftButton)) {
            // The release went elsewhere: the drag ends where the pointer is.
            dragPending_ = true;
            EndDrag();
        } else if (!dragPending_) {
            // However many moves come before the next pass of the event loop, it draws once, at
            // the latest point.
            dragPending_ = true;
            QMetaObject::invokeMethod(this, &TViewGestures::DrawPendingDrag, Qt::QueuedConnection);
        }
        return true;
    case QEvent::MouseButtonRelease:
        if (!dragging_ || event->button() != Qt::LeftButton)
            return false;
        latestAt_ = at;
        dragPending_ = true;
        EndDrag();
        return true;
    default:
        return false;
    }
}

void TViewGestures::BeginDrag(QPoint at) {
    if (!panel_)
        return;
    dragging_ = true;
    dragPending_ = false;
    pressAt_ = latestAt_ = drawnAt_ = at;
    pressTexts_ = ReadViewTexts(*panel_);
    dragRun_ = NewRun();
    wheelRun_ = keyRun_ = 0;
    wheelFailed_ = false;
    picture_->setCursor(Qt::ClosedHandCursor);
}

// The angles come from the texts at the press and the whole displacement since, so that no
// rounding of one move carries into the next.
void TViewGestures::DrawPendingDrag() {
    if (!dragPending_)
        return;
    dragPending_ = false;
    if (!dragging_ || latestAt_ == drawnAt_)
        return;
    drawnAt_ = latestAt_;
    const QPoint shift = latestAt_ - pressAt_;
    const bool drew = RunStep(tr("Turn"), dragRun_, false, [&](TViewTexts& texts) {
        return Turn(pressTexts_, shift.x() * kDegreesPerPixel, shift.y() * kDegreesPerPixel, texts);
    });
    if (!drew) {
        // The gesture ends with its one box; the button may still be down.
        dragging_ = false;
        picture_->setCursor(Qt::OpenHandCursor);
    }
}

void TViewGestures::EndDrag() {
    if (!dragging_)
        return;
    DrawPendingDrag();
    dragging_ = false;
    dragPending_ = false;
    picture_->setCursor(Qt::OpenHandCursor);
}

// The plain wheel zooms, Ctrl with the wheel moves the eye; other modifiers are left to others.
bool TViewGestures::OnWheel(QWheelEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers != Qt::NoModifier && modifiers != Qt::ControlModifier)
        return false;
    // The angle delta, unlike the pixel delta, is there on every platform, one notch being 120.
    // A system set to scroll "naturally" inverts it; the zoom follows the wheel itself.
    const int delta = event->inverted() ? -event->angleDelta().y() : event->angleDelta().y();
    if (delta == 0)
        return false; // a sideways scroll is not ours
    if (dragging_ || inStep_)
        return true;
    const qint64 now = clock_.elapsed();
    const bool movesEye = modifiers == Qt::ControlModifier;
    // A wheel that failed stays still until it pauses or turns to the other kind of step: a
    // spinning wheel or a touchpad's momentum after the box would bring box after box.
    if (wheelFailed_ && movesEye == wheelMovesEye_ && now - lastWheelMs_ <= kWheelRunMs) {
        lastWheelMs_ = now;
        return true;
    }
    wheelFailed_ = false;
    const double notches = delta / kNotchDelta;
    if (wheelRun_ == 0 || now - lastWheelMs_ > kWheelRunMs || movesEye != wheelMovesEye_)
        wheelRun_ = NewRun();
    wheelMovesEye_ = movesEye;
    keyRun_ = 0;
    const QPointF at = event->position();
    bool drew;
    if (movesEye)
        drew = RunStep(tr("Move the eye"), wheelRun_, false, [&](TViewTexts& texts) {
            return MoveEye(NotchFactor(kEyePerNotch, notches), texts);
        });
    else
        drew = RunStep(tr("Zoom"), wheelRun_, true, [&](TViewTexts& texts) {
            return Zoom(*picture_, at, NotchFactor(kZoomPerNotch, notches), texts);
        });
    // Timed from the step's end: the time an error box stood open does not count as a pause.
    lastWheelMs_ = clock_.elapsed();
    if (!drew) {
        wheelFailed_ = true;
        wheelRun_ = 0;
    }
    return true;
}

// Keys of the view window: arrows turn, + and - zoom about the centre, Page Up and Page Down
// move the eye, Home goes back to the start-up view. Every other key is left to others.
bool TViewGestures::OnKey(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool plain = modifiers == Qt::NoModifier;
    QString name;
    bool deriveTop = false;
    Change change;
    const auto turn = [&](long double right, long double down) {
        name = tr("Turn");
        change = [right, down](TViewTexts& texts) { return Turn(texts, right, down, texts); };
    };
    const auto zoom = [&](double notches) {
        name = tr("Zoom");
        deriveTop = true;
        change = [this, notches](TViewTexts& texts) {
            return Zoom(*picture_, PictureCentre(*picture_), NotchFactor(kZoomPerNotch, notches),
                        texts);
        };
    };
    const auto moveEye = [&](double notches) {
        name = tr("Move the eye");
        change = [notches](TViewTexts& texts) {
            return MoveEye(NotchFactor(kEyePerNotch, notches), texts);
        };
    };
    switch (event->key()) {
    case Qt::Key_Left:
        turn(-kDegreesPerKey, 0);
        break;
    case Qt::Key_Right:
        turn(kDegreesPerKey, 0);
        break;
    case Qt::Key_Up:
        turn(0, -kDegreesPerKey);
        break;
    case Qt::Key_Down:
        turn(0, kDegreesPerKey);
        break;
    case Qt::Key_Plus:  // typed with Shift on many layouts
    case Qt::Key_Equal: // the same key without Shift
        zoom(1);
        break;
    case Qt::Key_Minus:
        zoom(-1);
        break;
    case Qt::Key_PageUp:
        moveEye(1);
        break;
    case Qt::Key_PageDown:
        moveEye(-1);
        break;
    case Qt::Key_Home:
        name = tr("Home");
        deriveTop = true;
        change = GoHome;
        break;
    default:
        return false;
    }
    const bool shifted = event->key() == Qt::Key_Plus && modifiers == Qt::ShiftModifier;
    if (!plain && !shifted)
        return false;
    if (dragging_ || inStep_)
        return true;
    if (!event->isAutoRepeat())
        keyFailed_ = false;
    else if (keyFailed_)
        return true; // the key that failed is still held: its box has been seen
    if (!event->isAutoRepeat() || keyRun_ == 0 || event->key() != lastKey_)
        keyRun_ = NewRun();
    lastKey_ = event->key();
    wheelRun_ = 0;
    wheelFailed_ = false;
    if (!RunStep(name, keyRun_, deriveTop, change)) {
        keyFailed_ = true;
        keyRun_ = 0;
    }
    return true;
}

// Undo and redo first finish a drag under way, and end any run, so that they act on whole
// steps.
void TViewGestures::Walk(void (QUndoStack::*move)()) {
    if (inStep_)
        return;
    EndDrag();
    wheelRun_ = keyRun_ = 0;
    wheelFailed_ = false;
    inStep_ = true;
    const Scene before = panel_ ? Shown() : Scene();
    const int index = steps_.index();
    (steps_.*move)();
    if (panel_ && steps_.index() != index && panel_->DrawingCancelled()) {
        // A cancelled drawing takes the walk back: the stack's place, quietly, and the view.
        memory_.quiet = true;
        (steps_.*(move == &QUndoStack::undo ? &QUndoStack::redo : &QUndoStack::undo))();
        memory_.quiet = false;
        PutScene(*panel_, *view_, before);
    }
    if (panel_)
        shown_ = Shown();
    inStep_ = false;
}

void TViewGestures::Record(const QString& name) {
    if (inStep_ || !panel_)
        return;
    RecordScene(name, Shown());
}

void TViewGestures::RecordScene(const QString& name, const Scene& now) {
    if (now == shown_)
        return;
    // With Fit to Window the top edge follows the picture's size, as Start works it out: a
    // change of it alone, after an opened scene that gave another, is none of the user's.
    Scene kept = shown_;
    kept.top = now.top;
    if (view_->FitsWindow() && kept == now) {
        shown_ = now;
        return;
    }
    // Run 0: a gesture's step that follows never merges into this one.
    Push(new TViewStep(*panel_, *view_, memory_, name, shown_, now, 0));
    shown_ = now;
}

// The step holds the texts and choices as the command put them, before Start's drawing derived
// anything from them; what the drawing then changed is Start's, as after any command.
bool TViewGestures::DrawStep(const QString& name) {
    if (inStep_ || !panel_)
        return panel_ && panel_->RunStart();
    inStep_ = true;
    const Scene now = Shown();
    const bool drew = panel_->RunStart();
    inStep_ = false;
    if (panel_->DrawingCancelled())
        return false;
    RecordScene(name, now);
    if (drew)
        Record(tr("Start"));
    return drew;
}

// As RunStep, inside the error guards of Start: a failure shows its one box and the choice
// stays, as a step of its own.
bool TViewGestures::ChangeChoices(const QString& name, int run, const ChoiceChange& change) {
    if (inStep_ || !panel_)
        return false;
    inStep_ = true;
    const Scene before = Shown();
    change(*view_);
    bool drew = true;
    if (!(Shown() == before)) {
        drew = panel_->RunStart();
        if (panel_->DrawingCancelled()) {
            PutScene(*panel_, *view_, before); // the choice goes back with the picture
        } else {
            shown_ = Shown();
            Push(new TViewStep(*panel_, *view_, memory_, name, before, shown_, drew ? run : 0));
        }
    }
    inStep_ = false;
    return drew;
}

void TViewGestures::TakeNewWindow() {
    if (inStep_ || !panel_)
        return;
    const Scene now = Shown();
    Scene kept = shown_;
    // Edges typed since the last drawing are the next Start's, not the new size's.
    if (panel_->WindowFieldsShowDrawing()) {
        kept.left = now.left;
        kept.right = now.right;
        kept.bottom = now.bottom;
    }
    kept.top = now.top;
    if (kept == now)
        shown_ = now;
}

Scene TViewGestures::Shown() const {
    Scene scene = TakeScene(*panel_, *view_);
    // The panel's own lists may lag behind its fields, so that its scenes are copies apart.
    scene.boxes.ShareWith(shown_.boxes);
    scene.grids.ShareWith(shown_.grids);
    return scene;
}

void TViewGestures::Push(TViewStep* step) {
    steps_.push(step);
    KeepWithinLimit();
}

void TViewGestures::SetHistoryLimit(std::size_t bytes) {
    historyLimit_ = bytes;
    KeepWithinLimit();
}

// The stack drops no step but the newest, so the steps it keeps are pushed anew into an empty
// one, quietly: the picture and the fields stay as they are.
void TViewGestures::KeepWithinLimit() {
    if (memory_.Bytes() <= historyLimit_ || !panel_)
        return;
    const int count = steps_.count();
    const int index = steps_.index();
    const auto step = [this](int i) { return static_cast<const TViewStep*>(steps_.command(i)); };
    // The newest steps that fit in the target stay, and every step that redo walks to.
    const std::size_t target = historyLimit_ / 4 * 3;
    TStepMemory kept;
    int first = 0;
    for (int i = count - 1; i >= 0; --i) {
        step(i)->HoldIn(kept);
        if (kept.Bytes() > target && i < index) {
            first = i + 1;
            break;
        }
    }
    if (first == 0)
        return;
    std::vector<TViewStep*> copies;
    for (int i = first; i < count; ++i)
        copies.push_back(step(i)->Copy());
    memory_.quiet = true;
    steps_.clear();
    for (TViewStep* copy : copies)
        steps_.push(copy);
    for (int i = count; i > index; --i)
        steps_.undo();
    memory_.quiet = false;
}

void TViewGestures::Undo() {
    Walk(&QUndoStack::undo);
}

void TViewGestures::Redo() {
    Walk(&QUndoStack::redo);
}
