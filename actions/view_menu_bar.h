#pragma once
// The view window's menu bar: File, Edit, View, Projection, Objects and Help, holding every
// command of the context menu (the same actions, with their keys), Open Recent, the keyboard
// shortcuts and About. It sits above the picture, which keeps its size and place below it: the
// window grows by the bar's height. Show Menu Bar (Ctrl+M) hides it and gives the window back
// without it; the choice is remembered.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <optional>

class QAction;
class QMenu;
class QMenuBar;
class ShortcutsWindow;
class TViewGestures;
class ViewCommands;

class ViewMenuBar : public QObject {
    Q_OBJECT
public:
    // Adds the bar to the view window, shown unless the user's settings say otherwise; owned by
    // the commands.
    ViewMenuBar(ViewCommands& commands, TViewGestures& gestures);

    QMenuBar* Bar() const { return bar_; }
    QAction* ShowMenuBarAction() const { return showBar_; }
    // The context menu's item that shows a hidden bar; hidden itself while the bar is shown.
    QAction* BringBackAction() const { return bringBack_; }
    QAction* ShortcutsAction() const { return shortcuts_; }
    QAction* AboutAction() const { return about_; }
    // The menus of the bar, in its order.
    QList<QMenu*> Menus() const;
    // Shows or hides the bar, the window growing or shrinking by its height.
    void SetShown(bool shown);
    // Opens the window of keyboard shortcuts, or raises it when open.
    void ShowShortcuts();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();
    // Puts the frame where start-up placed it whenever the window manager has put the window's
    // inside there instead, until the window is moved elsewhere.
    void CorrectStartPlace();

    ViewCommands& commands_;
    QMenuBar* bar_ = nullptr;
    QAction* showBar_ = nullptr;
    QAction* bringBack_ = nullptr;
    QAction* shortcuts_ = nullptr;
    QAction* about_ = nullptr;
    QPointer<ShortcutsWindow> shortcutsWindow_;
    std::optional<QPoint> startPlace_; // where start-up placed the frame, while it is watched
};
