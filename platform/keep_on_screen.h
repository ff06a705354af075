#pragma once
// Keeping a top-level window on its screen without fighting the user: the window is moved onto
// its screen when it is first shown and again when a window manager frames it, which may come
// after showing, but never once someone else has moved it.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <optional>

class QWidget;

namespace platform {

// How a window stands at one moment, in logical pixels: its frame (the client area alone on a
// bare X server), the frame's margins around the client area and its screen's available area.
struct WindowStand {
    QRect frame;
    QMargins margins;
    QRect available;
};

// When a window is moved onto its screen. It knows no window, so that its choices can be tried
// on their own.
class OnScreenKeeper {
public:
    // The window is being shown and stands so; returns the frame's new top-left when it must
    // move. The first showing places it; a later one counts as a move, so that a window the user
    // has put somewhere comes back there.
    std::optional<QPoint> Shown(const WindowStand& stand);
    // The window has moved, changed its size or been exposed; returns the frame's new top-left
    // when it must move. It must when its frame's margins have changed while it is still kept.
    // Found elsewhere than it was placed with the margins it was placed with, someone else has
    // moved it, and it is let go for good.
    std::optional<QPoint> Moved(const WindowStand& stand);
    // The window is minimised, maximised or full screen. The window manager places it from now
    // on, also where it brings it back: on its way back its frame may stand for a moment as no
    // frame or as another, and a window placed then would be taken from where it was put back.
    void GivenToWindowManager();

private:
    std::optional<QPoint> Place(const WindowStand& stand);

    bool shown_ = false;
    bool letGo_ = false;
    QPoint placed_;    // the frame's top-left where the window was last placed
    QMargins margins_; // the frame's margins when it was placed
};

// Keeps a top-level window on its screen with an OnScreenKeeper for as long as the window lives;
// install it before the window is first shown. A window once minimised, maximised or full screen
// is the window manager's to place and is left alone from then on.
void KeepOnScreen(QWidget& window);

} // namespace platform
