#include "view_menu_bar.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QWindow>

#include "ControlPanel.h"
#include "Graph3d_2005.h"
#include "box_commands.h"
#include "fit_to_window.h"
#include "grid_commands.h"
#include "help_windows.h"
#include "recent_scenes.h"
#include "view_commands.h"
#include "view_gestures.h"
#include "window_action.h"

namespace {

const QString kMenuBarKey = QStringLiteral("view/menu_bar");

QSettings Settings() {
    return QSettings(QStringLiteral("spherebox"), QStringLiteral("spherebox"));
}

// The context menu's submenu that holds `action`.
QMenu* SubmenuHolding(const QMenu& menu, const QAction* action) {
    for (const QAction* item : menu.actions())
        if (item->menu() && item->menu()->actions().contains(action))
            return item->menu();
    return nullptr;
}

} // namespace

ViewMenuBar::ViewMenuBar(ViewCommands& commands, TViewGestures& gestures)
    : QObject(&commands), commands_(commands) {
    bar_ = new QMenuBar(Draw3D);
    // In the window, where its height is known, never in a desktop's bar of its own.
    bar_->setNativeMenuBar(false);

    QMenu* file = bar_->addMenu(tr("&File"));
    file->addAction(commands.OpenSceneAction());
    file->addMenu(commands.Recent()->Menu());
    file->addActions({commands.SaveSceneAction(), commands.SavePictureAction()});
    file->addSeparator();
    file->addAction(commands.PrintAction());
    file->addSeparator();
    file->addAction(commands.ExitAction());

    QMenu* edit = bar_->addMenu(tr("&Edit"));
    edit->addActions({gestures.UndoAction(), gestures.RedoAction()});
    edit->addSeparator();
    edit->addAction(commands.CopyPictureAction());

    showBar_ =
        platform::MakeWindowChoice(tr("Show Menu &Bar"), QKeySequence(Qt::CTRL | Qt::Key_M), this);
    connect(showBar_, &QAction::triggered, this, [this](bool shown) {
        SetShown(shown);
        Settings().setValue(kMenuBarKey, shown);
    });
    // Its key works while the bar, and so its menus, are hidden; while it is, the context menu
    // brings the bar back to a user who does not know the key (every letter of the bar's own
    // item is another's access key there).
    Draw3D->addAction(showBar_);
    bringBack_ = new QAction(tr("Show &the Menu Bar"), this);
    connect(bringBack_, &QAction::triggered, showBar_, [this] { showBar_->trigger(); });
    connect(showBar_, &QAction::toggled, bringBack_,
            [this](bool shown) { bringBack_->setVisible(!shown); });
    commands.ContextMenu()->insertAction(commands.ExitAction(), bringBack_);
    QMenu* view = bar_->addMenu(tr("&View"));
    view->addActions({commands.SmoothAction(), commands.GuidesAction(), commands.LabelsAction(),
                      commands.WholeSphereAction()});
    view->addSeparator();
    view->addActions(
        {commands.FitToWindowAction(), commands.FullScreenAction(), commands.SharpPictureAction()});
    if (QMenu* widths = SubmenuHolding(*commands.ContextMenu(), commands.LineWidthAction(0)))
        view->addMenu(widths);
    view->addSeparator();
    view->addActions({commands.ShowPanelAction(), showBar_});

    QMenu* projection = bar_->addMenu(tr("&Projection"));
    for (const TProjection shown : kProjections)
        projection->addAction(commands.ProjectionAction(shown));

    QMenu* objects = bar_->addMenu(tr("&Objects"));
    objects->addMenu(commands.Boxes()->Menu());
    objects->addMenu(commands.Grids()->Menu());

    QMenu* help = bar_->addMenu(tr("&Help"));
    shortcuts_ = help->addAction(tr("&Keyboard Shortcuts"), this, &ViewMenuBar::ShowShortcuts);
    about_ = help->addAction(tr("&About Spherebox"), this, [] {
        ShowAbout(QApplication::activeWindow() ? QApplication::activeWindow() : Draw3D);
    });

    Draw3D->installEventFilter(this);
    const bool shown = Settings().value(kMenuBarKey, true).toBool();
    showBar_->setChecked(shown);
    bar_->setVisible(false);
    if (shown) {
        // Resizing a window whose frame the window manager has not yet made would place its
        // inside where its frame should stand; placed again by its frame, it stands where
        // start-up put it, as without the bar.
        const QPoint place = Draw3D->frameGeometry().topLeft();
        SetShown(true);
        if (QWindow* window = Draw3D->windowHandle()) {
            window->setFramePosition(place);
            // On a busy machine the window manager may still take the resize's place for the
            // inside's, after framing the window: the frame is set right again then.
            startPlace_ = place;
            window->installEventFilter(this);
        }
    }
}

void ViewMenuBar::CorrectStartPlace() {
    QWindow* const window = Draw3D->windowHandle();
    if (!startPlace_ || !window)
        return;
    const QMargins margins = window->frameMargins();
    if (margins.isNull())
        return; // not framed yet
    const QPoint place = *startPlace_;
    const QPoint frame = window->framePosition();
    // The inside's place, at the size asked for: the window's own size is the last one the window
    // manager gave, which may be the size before the bar.
    const QPoint inset(margins.left(), margins.top());
    if (frame == place - inset)
        window->setGeometry(QRect(place + inset, Draw3D->size()));
    else if (frame != place)
        startPlace_.reset(); // moved elsewhere, by the user or the window manager: it stays
}

QList<QMenu*> ViewMenuBar::Menus() const {
    QList<QMenu*> menus;
    for (const QAction* action : bar_->actions())
        if (action->menu())
            menus << action->menu();
    return menus;
}

void ViewMenuBar::SetShown(bool shown) {
    showBar_->setChecked(shown);
    if (shown == bar_->isVisibleTo(Draw3D))
        return;
    const int previous = Draw3D->StripsHeight();
    bar_->setVisible(shown);
    Draw3D->SetHeaderHeight(shown ? bar_->sizeHint().height() : 0);
    Place();
    commands_.Fit()->FollowFooter(previous);
}

void ViewMenuBar::Place() {
    bar_->setGeometry(0, 0, Draw3D->width(), Draw3D->HeaderHeight());
}

bool ViewMenuBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Draw3D && event->type() == QEvent::Resize && bar_->isVisibleTo(Draw3D))
        Place();
    if (startPlace_ && (event->type() == QEvent::Expose || event->type() == QEvent::Move))
        CorrectStartPlace();
    return QObject::eventFilter(watched, event);
}

void ViewMenuBar::ShowShortcuts() {
    if (!shortcutsWindow_) {
        QList<QAction*> windowActions = Draw3D->actions();
        windowActions += Control_Panel->actions();
        shortcutsWindow_ = new ShortcutsWindow(ShortcutRows(Menus(), windowActions), Draw3D);
        shortcutsWindow_->setAttribute(Qt::WA_DeleteOnClose);
    }
    shortcutsWindow_->show();
    shortcutsWindow_->raise();
    shortcutsWindow_->activateWindow();
}
