#pragma once
// The Boxes submenu of the view window: a box added beside the current one, a copy of it, the
// current box deleted, another box made current, and the current box's colour. Each change is
// one undo step and draws at once as Start does.

#include <QColor>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "scene.h"

class QAction;
class QMenu;

class BoxCommands : public QObject {
    Q_OBJECT
public:
    // Records a change already put in the panel as an undo step of that name.
    using StepRecorder = std::function<void(const QString& step)>;
    // Asks for a colour starting from the one given; nothing when the user cancelled.
    using ColorAsker = std::function<std::optional<QColor>(const QColor& now)>;

    // Adds the submenu to `menu` and the keys to the view window, which must exist.
    BoxCommands(QMenu& menu, StepRecorder record, ColorAsker askColor, QObject* parent);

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
    // A change of the scene that returns why it cannot be made, if so.
    using SceneChange = std::function<std::optional<QString>(Scene&)>;
    // Takes the panel's scene, changes it and, when the change is made, puts it back in the
    // panel, records it as the step `step` and draws as Start does; otherwise shows why and
    // changes nothing.
    void Change(const QString& step, const SceneChange& change);
    void ChooseColor();

    QMenu* menu_ = nullptr;
    QAction* add_ = nullptr;
    QAction* duplicate_ = nullptr;
    QAction* delete_ = nullptr;
    QAction* next_ = nullptr;
    QAction* previous_ = nullptr;
    QAction* color_ = nullptr;
    StepRecorder record_;
    ColorAsker askColor_;
};
