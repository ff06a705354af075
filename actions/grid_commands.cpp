#include "grid_commands.h"

#include <QAction>
#include <QMenu>

#include "ControlPanel.h"
#include "Graph3d_2005.h"
#include "grid_placement.h"
#include "scene_file.h"
#include "window_action.h"

GridCommands::GridCommands(QMenu& menu, StepDrawer draw, GridEditor edit, QObject* parent)
    : QObject(parent), draw_(std::move(draw)), editGrids_(std::move(edit)) {
    menu_ = menu.addMenu(QStringLiteral("Gri&ds"));
    floor_ = platform::MakeWindowAction(QStringLiteral("Add &Floor Grid"),
                                        QKeySequence(Qt::CTRL | Qt::Key_G), this);
    walls_ = platform::MakeWindowAction(QStringLiteral("Add &Walls"),
                                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G), this);
    edit_ = platform::MakeWindowAction(QStringLiteral("&Edit Grids..."),
                                       QKeySequence(Qt::CTRL | Qt::Key_E), this);
    remove_ = platform::MakeWindowAction(QStringLiteral("&Remove Grids"),
                                         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete), this);
    connect(floor_, &QAction::triggered, this,
            [this] { Change(QStringLiteral("Add Floor Grid"), AddFloorGrid); });
    connect(walls_, &QAction::triggered, this,
            [this] { Change(QStringLiteral("Add Walls"), AddWalls); });
    connect(edit_, &QAction::triggered, this, &GridCommands::EditGrids);
    connect(remove_, &QAction::triggered, this, [this] {
        Change(QStringLiteral("Remove Grids"), [](Scene& scene) -> std::optional<QString> {
            scene.grids.clear();
            return std::nullopt;
        });
    });
    const QList<QAction*> actions{floor_, walls_, edit_, remove_};
    menu_->addActions({floor_, walls_});
    menu_->addSeparator();
    menu_->addActions({edit_, remove_});
    Draw3D->addActions(actions);
    ShowState();
}

void GridCommands::ShowState() {
    const std::size_t count = Control_Panel->Shapes().grids.size();
    floor_->setEnabled(count < static_cast<std::size_t>(kMaxSceneGrids));
    // Walls come in pairs, so with one place left the floor can still be added but the walls
    // cannot.
    walls_->setEnabled(count + 2 <= static_cast<std::size_t>(kMaxSceneGrids));
    edit_->setEnabled(count > 0);
    remove_->setEnabled(count > 0);
}

void GridCommands::Change(const QString& step, const SceneChange& change) {
    if (ChangeScene(step, change, draw_))
        ShowState();
}

void GridCommands::EditGrids() {
    const std::vector<SceneGrid> before = Control_Panel->Shapes().grids.ToVector();
    if (before.empty() || !editGrids_)
        return;
    const std::optional<std::vector<SceneGrid>> after = editGrids_(before);
    if (!after || *after == before)
        return;
    Change(QStringLiteral("Edit Grids"), [&after](Scene& scene) -> std::optional<QString> {
        scene.grids = *after;
        return std::nullopt;
    });
}
