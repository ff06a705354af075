#pragma once
// A menu item of a window whose key works while that window is active, as every item of the view
// window's menu does.

class QAction;
class QKeySequence;
class QObject;
class QString;

namespace platform {

// An action named `text` whose key is `shortcut` while the window it is added to is active.
QAction* MakeWindowAction(const QString& text, const QKeySequence& shortcut, QObject* parent);

// The same for a choice, checked or not: its key turns it over once per press, since a held key's
// repeats would turn it back and forth.
QAction* MakeWindowChoice(const QString& text, const QKeySequence& shortcut, QObject* parent);

} // namespace platform
