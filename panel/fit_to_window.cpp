#include "fit_to_window.h"

#include <QEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "ControlPanel.h"
#include "Graph3d_2005.h"
#include "error_box.h"
#include "image_view.h"

namespace {
// The smallest client area a fitted picture takes: an empty one would divide by zero in the
// world window's proportions, and a few pixels show nothing.
constexpr QSize kSmallestPicture(64, 64);
constexpr Qt::WindowStates kLargeStates = Qt::WindowMaximized | Qt::WindowFullScreen;
constexpr int kNoteMs = 4000; // long enough to read, short enough not to stand in the way
constexpr int kNoteFromTop = 24;
} // namespace

TFitToWindow::TFitToWindow(TControl_Panel& panel, TDraw3D& view, QObject* parent)
    : QObject(parent), panel_(&panel), view_(view), window_(&view) {
    view.installEventFilter(this);
    note_ = new QLabel(tr("Press Esc or F11 to leave full screen"), &view);
    note_->setObjectName(QStringLiteral("FullScreenNote"));
    note_->setStyleSheet(QStringLiteral("QLabel { background: rgba(0, 0, 0, 170); color: white; "
                                        "border-radius: 6px; padding: 8px 14px; }"));
    note_->setAttribute(Qt::WA_TransparentForMouseEvents);
    note_->setFocusPolicy(Qt::NoFocus);
    note_->hide();
    // The picture takes the clicks and the wheel; the window, the keys.
    view.Image->installEventFilter(this);
    // A size taken while a long drawing ran is drawn once that drawing is over.
    connect(&panel, &TControl_Panel::DrawingEnded, this, &TFitToWindow::DrawPendingResize,
            Qt::QueuedConnection);
}

bool TFitToWindow::IsOn() const {
    return on_;
}

bool TFitToWindow::IsFullScreen() const {
    return view_.windowState().testFlag(Qt::WindowFullScreen);
}

void TFitToWindow::SetOn(bool on) {
    if (on == on_)
        return;
    on_ = on;
    if (on) {
        view_.setMinimumSize(kSmallestPicture + QSize(0, view_.StripsHeight()));
        view_.SetFitsWindow(true);
    } else {
        view_.setMinimumSize(0, 0);
        // A maximised or full-screen window is made normal by the window manager in its own
        // time, back in its place and size from before; it takes the fixed size after that.
        // Resized before, it would be put back where the large window stood.
        restoring_ = (view_.windowState() & kLargeStates) != Qt::WindowStates();
        if (restoring_) {
            largeSize_ = view_.size();
            view_.setWindowState(view_.windowState() & ~kLargeStates);
        } else {
            lentRows_ = 0;
            view_.resize(TDraw3D::kFixedSide, TDraw3D::kFixedSide + view_.StripsHeight());
        }
        view_.SetFitsWindow(false);
    }
    // The picture moves by a pixel either way, and may have taken another size.
    pending_ = false;
    Redraw(true);
    emit StateChanged();
}

void TFitToWindow::SetFullScreen(bool on) {
    if (on)
        SetOn(true);
    const Qt::WindowStates state = view_.windowState();
    view_.setWindowState(on ? state | Qt::WindowFullScreen : state & ~Qt::WindowFullScreen);
    emit StateChanged();
}

bool TFitToWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (note_ && note_->isVisible() &&
        (type == QEvent::KeyPress || type == QEvent::MouseButtonPress || type == QEvent::Wheel))
        note_->hide();
    if (watched == window_) {
        if (event->type() == QEvent::Resize && on_) {
            QueueRedraw();
        } else if (event->type() == QEvent::Resize) {
            FollowRestore();
        } else if (event->type() == QEvent::WindowStateChange) {
            FollowRestore();
            // A window manager may pass through other states on the way: the note goes by
            // itself or at the next input, not at a state.
            if (IsFullScreen())
                ShowNoteOnce();
            emit StateChanged();
        }
        if (event->type() == QEvent::Resize && note_ && note_->isVisible())
            PlaceNote();
    }
    return QObject::eventFilter(watched, event);
}

// A window manager makes a window normal in steps: it says so, then gives the size back; from
// full screen it may go back to maximised first. The fixed size waits for the normal one.
void TFitToWindow::FollowRestore() {
    if (!restoring_ || on_)
        return;
    const Qt::WindowStates state = window_->windowState();
    if (state & kLargeStates) {
        largeSize_ = window_->size();
        QMetaObject::invokeMethod(
            this, [this] { window_->setWindowState(window_->windowState() & ~kLargeStates); },
            Qt::QueuedConnection);
        return;
    }
    if (window_->size() == largeSize_)
        return;
    restoring_ = false;
    lentRows_ = 0;
    const QSize fixed(TDraw3D::kFixedSide, TDraw3D::kFixedSide + view_.StripsHeight());
    if (window_->size() != fixed)
        window_->resize(fixed);
}

void TFitToWindow::FollowFooter(int previous) {
    const int change = view_.StripsHeight() - previous;
    if (change == 0)
        return;
    if (on_)
        view_.setMinimumSize(kSmallestPicture + QSize(0, view_.StripsHeight()));
    if (view_.windowState() & kLargeStates) {
        if (on_)
            QueueRedraw();
        return;
    }
    // Rows the screen has no room for are lent by the picture; strips that go give them back
    // before the window shrinks, so that it comes back to the height it had.
    int growth = change;
    if (change > 0) {
        growth = std::min(change, RoomToGrow());
        lentRows_ += change - growth;
    } else {
        const int returned = std::min(-change, lentRows_);
        lentRows_ -= returned;
        growth += returned;
    }
    if (growth == 0) {
        if (on_)
            QueueRedraw();
        return;
    }
    // A fitted picture keeps its size: the resize draws nothing new.
    view_.resize(view_.width(), view_.height() + growth);
}

// A window manager may move a window that grows past the screen's bottom up, but it need not
// make it shorter, nor answer at all when it keeps the height, maximised vertically alone (which
// Qt calls normal): the widget would then take the height it asked for, never shown, with the
// picture and the strips laid out past the visible bottom.
int TFitToWindow::RoomToGrow() const {
    const QScreen* screen = view_.screen();
    if (!screen || !view_.isVisible())
        return std::numeric_limits<int>::max();
    return std::max(0, screen->availableGeometry().height() - view_.frameGeometry().height());
}

// However many resizes come before the next pass of the event loop, it draws once, at the latest
// size.
void TFitToWindow::QueueRedraw() {
    if (pending_)
        return;
    pending_ = true;
    QMetaObject::invokeMethod(this, &TFitToWindow::DrawPendingResize, Qt::QueuedConnection);
}

void TFitToWindow::DrawPendingResize() {
    // A draw whose error box is open is not entered again; it queues this one when it ends. Nor
    // is a drawing that shows its progress, whose raster must keep its size; its end calls here.
    if (!pending_ || drawing_ || (panel_ && panel_->Drawing()))
        return;
    pending_ = false;
    Redraw(false);
}

// A view that fails to draw at a new size says so once, not at every size of a live resize; it
// says so again only after a draw has worked.
void TFitToWindow::Redraw(bool always) {
    if (!panel_)
        return;
    drawing_ = true;
    // The raster is made here, when the size changes, and never while the box is drawn.
    if (view_.FollowClientArea() || always) {
        const std::optional<std::string> error = platform::CatchError([this] {
            if (panel_)
                panel_->DrawAgain();
        });
        emit Refitted();
        if (!error) {
            failureShown_ = false;
        } else if (!failureShown_) {
            failureShown_ = true;
            platform::ShowErrorBox(*error);
        }
    }
    drawing_ = false;
    if (pending_) {
        pending_ = false;
        QueueRedraw();
    }
}

void TFitToWindow::ShowNoteOnce() {
    if (noteSaid_ || !note_)
        return;
    noteSaid_ = true;
    note_->adjustSize();
    PlaceNote();
    note_->show();
    note_->raise();
    QTimer::singleShot(kNoteMs, note_, &QWidget::hide);
}

// Centred near the top, where the eye looks first and the picture seldom has much.
void TFitToWindow::PlaceNote() {
    note_->move((window_->width() - note_->width()) / 2, kNoteFromTop);
}
