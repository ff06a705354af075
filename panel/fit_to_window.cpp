#include "fit_to_window.h"

#include <QEvent>
#include <optional>
#include <string>

#include "ControlPanel.h"
#include "Graph3d_2005.h"
#include "error_box.h"

namespace {
// The smallest client area a fitted picture takes: an empty one would divide by zero in the
// world window's proportions, and a few pixels show nothing.
constexpr QSize kSmallestPicture(64, 64);
constexpr Qt::WindowStates kLargeStates = Qt::WindowMaximized | Qt::WindowFullScreen;
} // namespace

TFitToWindow::TFitToWindow(TControl_Panel& panel, TDraw3D& view, QObject* parent)
    : QObject(parent), panel_(&panel), view_(view), window_(&view) {
    view.installEventFilter(this);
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
        view_.setMinimumSize(kSmallestPicture);
        view_.SetFitsWindow(true);
    } else {
        view_.setMinimumSize(0, 0);
        // A window manager may give the window back its size from before it was maximised, after
        // this resize: it is resized again once it is normal.
        restoring_ = (view_.windowState() & kLargeStates) != Qt::WindowStates();
        view_.setWindowState(view_.windowState() & ~kLargeStates);
        view_.resize(TDraw3D::kFixedSide, TDraw3D::kFixedSide);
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
    if (watched == window_) {
        if (event->type() == QEvent::Resize && on_) {
            QueueRedraw();
        } else if (event->type() == QEvent::WindowStateChange) {
            if (restoring_ && !(window_->windowState() & kLargeStates)) {
                restoring_ = false;
                if (!on_)
                    window_->resize(TDraw3D::kFixedSide, TDraw3D::kFixedSide);
            }
            emit StateChanged();
        }
    }
    return QObject::eventFilter(watched, event);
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
    // A draw whose error box is open is not entered again; it queues this one when it ends.
    if (!pending_ || drawing_)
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
