#pragma once
// Fit to Window: the picture fills the view window's client area at whatever size the window
// takes, maximised and full screen included, and is drawn again whenever that size changes.
// Without it, the view window and its picture are the fixed 500 x 500 ones of start-up.

#include <QObject>
#include <QPointer>
#include <QSize>

class QLabel;
class TControl_Panel;
class TDraw3D;

class TFitToWindow : public QObject {
    Q_OBJECT
public:
    // Watches the view window's size; owned by `parent`. Starts off.
    TFitToWindow(TControl_Panel& panel, TDraw3D& view, QObject* parent);

    bool IsOn() const;
    // On: the picture fills the client area and is drawn again. Off: the window leaves full
    // screen and maximised, its client area and the picture are 500 x 500 again, and the picture
    // is drawn again with the top edge derived for that size.
    void SetOn(bool on);

    bool IsFullScreen() const;
    // Full screen on or off. On turns Fit to Window on first: a whole screen around a 500 x 500
    // picture would show it in a corner.
    void SetFullScreen(bool on);

    // The view window's strips above and below the picture (the menu bar, the footer) are
    // `previous` pixels high together no more but StripsHeight(): the window grows or shrinks by
    // the difference, so that the picture keeps its size; where it cannot, maximised or full
    // screen, or beyond the height the screen allows, a fitted picture gives way to the strips,
    // and takes those rows back first when they go.
    void FollowFooter(int previous);

    // Draws the picture at the client area's latest size, if a new size waits: what the event
    // loop does once per pass while the window is being resized.
    void DrawPendingResize();

signals:
    // The picture was drawn again at a new size, with the top edge derived for it; nothing else
    // of the view changed.
    void Refitted();
    // Fit to Window or full screen changed, by the program or by the window manager.
    void StateChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Takes the client area's size into the picture and draws the last view again at once; only
    // when the size changed unless `always`.
    void Redraw(bool always);
    void QueueRedraw();
    // How many rows the view window can grow by and still stand within its screen's free area.
    int RoomToGrow() const;
    // Fit went off while the window was maximised or full screen: once the window manager has
    // made it normal and given its size from before back, it takes the fixed size where it
    // stands.
    void FollowRestore();
    // The note that says how to leave full screen: shown over the picture, never in it, the
    // first time in a run that the window goes full screen, until the next key, click or wheel
    // in the window, or for a few seconds.
    void ShowNoteOnce();
    void PlaceNote();

    QPointer<TControl_Panel> panel_;
    TDraw3D& view_;
    // The view window as a plain widget, and whether Fit is on: the window's events come to the
    // filter also while it is being destroyed, when it is a TDraw3D no more.
    QWidget* window_;
    bool on_ = false;
    bool pending_ = false;      // a draw at the latest size is queued for the event loop
    bool drawing_ = false;      // a draw runs; its error box's own event loop may be running
    bool failureShown_ = false; // a draw at a new size failed and said so; quiet until one works
    bool restoring_ = false;    // Fit went off: the window takes 500 x 500 once it is normal
    QSize largeSize_;           // the window's last size while maximised or full screen
    int lentRows_ = 0;          // rows of the strips that the window had no room to grow by
    QPointer<QLabel> note_;     // the window's child, gone before the window's last events
    bool noteSaid_ = false;     // this run has said how to leave full screen
};
