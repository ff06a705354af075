#include "keep_on_screen.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cstdlib>

#include "on_screen.h"

namespace platform {

namespace {

// Whether a window placed at one point stands at the other. A scale factor that is not whole
// rounds a logical position to the device pixels and back, which may come out one pixel off.
bool StandsAt(QPoint where, QPoint placed) {
    return std::abs(where.x() - placed.x()) <= 1 && std::abs(where.y() - placed.y()) <= 1;
}

} // namespace

std::optional<QPoint> OnScreenKeeper::Shown(const WindowStand& stand) {
    if (shown_)
        return Moved(stand);
    shown_ = true;
    return Place(stand);
}

std::optional<QPoint> OnScreenKeeper::Moved(const WindowStand& stand) {
    if (!shown_ || letGo_)
        return std::nullopt;
    if (stand.margins == margins_) {
        if (!StandsAt(stand.frame.topLeft(), placed_))
            letGo_ = true;
        return std::nullopt;
    }
    return Place(stand);
}

void OnScreenKeeper::GivenToWindowManager() {
    letGo_ = true;
}

// Places the window on its screen as it stands now; returns the frame's new top-left when that
// moves it.
std::optional<QPoint> OnScreenKeeper::Place(const WindowStand& stand) {
    margins_ = stand.margins;
    placed_ = OnScreenTopLeft(stand.frame, stand.available);
    if (placed_ == stand.frame.topLeft())
        return std::nullopt;
    return placed_;
}

namespace {

// The margins between a client area and the frame around it.
QMargins MarginsAround(const QRect& client, const QRect& frame) {
    return QMargins(client.left() - frame.left(), client.top() - frame.top(),
                    frame.right() - client.right(), frame.bottom() - client.bottom());
}

// Feeds a window's showings, moves and exposures to its keeper and moves the window where it
// says.
class ScreenKeeping : public QObject {
public:
    explicit ScreenKeeping(QWidget& window) : QObject(&window), window_(window) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!moving_)
            Follow(watched, event->type());
        return QObject::eventFilter(watched, event);
    }

private:
    // Hands one event of the window or of its window-system window to the keeper and moves the
    // window when the keeper says so.
    void Follow(QObject* watched, QEvent::Type type) {
        if (window_.windowState() &
            (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) {
            keeper_.GivenToWindowManager();
            return;
        }
        const bool fromWidget =
            watched == &window_ &&
            (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize);
        QWindow* const handle = window_.windowHandle();
        const bool fromHandle = handle && watched == handle && type == QEvent::Expose;
        if (!fromWidget && !fromHandle)
            return;
        const QScreen* const screen = window_.screen();
        if (!screen)
            return;
        // A window manager may frame the window without moving its client area, and then the
        // widget hears nothing: its window knows of the frame by the time it is exposed.
        if (type == QEvent::Show && handle && handle != watchedHandle_) {
            handle->installEventFilter(this);
            watchedHandle_ = handle;
        }
        // The widget's own geometry is what showing gives the window, and a move changes it at
        // once. Until the window is shown, though, its position may still be the frame's, which
        // only its pos() allows for. The window may know of a new frame before the widget.
        const QRect client = window_.geometry();
        const QMargins margins =
            fromWidget ? MarginsAround(client, window_.frameGeometry()) : handle->frameMargins();
        const QPoint frameTopLeft =
            fromWidget ? window_.pos() : client.topLeft() - QPoint(margins.left(), margins.top());
        const WindowStand stand{QRect(frameTopLeft, client.size().grownBy(margins)), margins,
                                screen->availableGeometry()};
        const std::optional<QPoint> to =
            type == QEvent::Show ? keeper_.Shown(stand) : keeper_.Moved(stand);
        if (to)
            MoveFrame(*to);
    }

    // Moves the window so that its frame's top-left is at the point.
    void MoveFrame(QPoint topLeft) {
        // The move's own events are ours, not someone else's.
        moving_ = true;
        // The widget's geometry is the one Qt gives the window when it shows it. Once the window
        // exists, though, a move of the widget asks for the client area at the point, and a
        // frame added later would stand out above and left of it: the window itself is asked
        // for its frame there.
        window_.move(topLeft);
        if (QWindow* const handle = window_.windowHandle())
            handle->setFramePosition(topLeft);
        moving_ = false;
    }

    QWidget& window_;
    OnScreenKeeper keeper_;
    QPointer<QWindow> watchedHandle_; // Qt makes a new one when it recreates the window
    bool moving_ = false;
};

} // namespace

void KeepOnScreen(QWidget& window) {
    new ScreenKeeping(window);
}

} // namespace platform
