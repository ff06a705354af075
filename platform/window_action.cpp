#include "window_action.h"

#include <QAction>

namespace platform {

QAction* MakeWindowAction(const QString& text, const QKeySequence& shortcut, QObject* parent) {
    auto* action = new QAction(text, parent);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    return action;
}

QAction* MakeWindowChoice(const QString& text, const QKeySequence& shortcut, QObject* parent) {
    QAction* action = MakeWindowAction(text, shortcut, parent);
    action->setCheckable(true);
    action->setAutoRepeat(false);
    return action;
}

} // namespace platform
