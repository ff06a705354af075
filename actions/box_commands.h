#pragma once
// The Boxes submenu of the view window: a box added beside the current one, a copy of it, the
// current box deleted, another box made current, and the current box's colour. Each change is
// one undo step and draws at once as Start does.

#include <QColor>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "scene_step.h"

class QAction;
class QMenu;

class BoxCommands : public QObject {
    Q_OBJECT
public:
    // Asks for a colour starting from the one given; nothing when the user cancelled.
    using ColorAsker = std::function<std::optional<QColor>(const QColor& now)>;

    // Adds the submenu to `menu` and the keys to the view window, which must exist.
    BoxCommands(QMenu& menu, StepDrawer draw, ColorAsker askColor, QObject* parent);

    QMenu* Menu() const { return menu_; }
    QAction* AddAction() const { return add_; }
    QAction* DuplicateAction() const { return duplicate_; }
    QAction* DeleteAction() const { return delete_; }
    QAction* NextAction() const { return next_; }
    QAction* PreviousAction() const { return previous_; }
    QAction* ColorAction() const { return color_; }

    // Greys out what the panel's scene does not allow now: deleting, or going to another box,
    // with one box; adding with as many boxes as a scene may hold.
    void ShowState();
    // Replaces the way the colour is asked for, as a test does instead of the modal dialog.
    void SetColorAsker(ColorAsker askColor) { askColor_ = std::move(askColor); }

private:
    // Makes the change as one step and greys out what it no longer allows.
    void Change(const QString& step, const SceneChange& change);
    void ChooseColor();

    QMenu* menu_ = nullptr;
    QAction* add_ = nullptr;
    QAction* duplicate_ = nullptr;
    QAction* delete_ = nullptr;
    QAction* next_ = nullptr;
    QAction* previous_ = nullptr;
    QAction* color_ = nullptr;
    StepDrawer draw_;
    ColorAsker askColor_;
};
