#pragma once
// Texts the program writes into fields, as opposed to the user's typing.

#include <QString>

class QEvent;
class QLineEdit;

namespace platform {

// Puts the text into the field. A field that holds it already is left alone, with its cursor and
// its own undo of typing; a field the user is not editing shows the text from its first
// character, so that a long number shows its sign and leading digits rather than its tail.
void WriteFieldText(QLineEdit& field, const QString& text);

// Whether the event takes the field out of editing: the focus leaves it for another control.
// The field's window losing the activation, or a popup over it, leaves the editing where it was.
bool EndsEditing(const QEvent& event);

} // namespace platform
