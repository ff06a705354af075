/*
 * Builds an action with a window-wide shortcut; a parent that is not null owns it.
 */
#include "window_action.h"

#include <QAction>

namespace platform {

QAction* MakeWindowAction(const QString& text, const QKeySequence& shortcut, QObject* parent) {
    auto* action = new QAction(text, parent);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    return action;
}

} // namespace platform
