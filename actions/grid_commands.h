#pragma once
// The Grids submenu of the view window: a floor grid added under the boxes, walls behind them,
// the grids edited in a dialog, and every grid removed. Each change is one undo step and draws at
// once as Start does.

#include <QObject>
#include <functional>
#include <optional>
#include <vector>

#include "scene_step.h"

class QAction;
class QMenu;

class GridCommands : public QObject {
    Q_OBJECT
public:
    // Edits the grids; nothing when the user cancelled.
    using GridEditor =
        std::function<std::optional<std::vector<SceneGrid>>(const std::vector<SceneGrid>& grids)>;

    // Adds the submenu to `menu` and the keys to the view window, which must exist.
    GridCommands(QMenu& menu, StepDrawer draw, GridEditor edit, QObject* parent);

    QMenu* Menu() const { return menu_; }
    QAction* FloorAction() const { return floor_; }
    QAction* WallsAction() const { return walls_; }
    QAction* EditAction() const { return edit_; }
    QAction* RemoveAction() const { return remove_; }

    // Greys out editing and removing without grids, and adding with as many as a scene holds.
    void ShowState();

private:
    // Makes the change as one step and greys out what it no longer allows.
    void Change(const QString& step, const SceneChange& change);
    void EditGrids();

    QMenu* menu_ = nullptr;
    QAction* floor_ = nullptr;
    QAction* walls_ = nullptr;
    QAction* edit_ = nullptr;
    QAction* remove_ = nullptr;
    StepDrawer draw_;
    GridEditor editGrids_;
};
