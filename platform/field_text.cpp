/*
 * Skips redundant writes to a line edit and sorts focus losses by their reason into lasting and
 * passing ones.
 */
#include "field_text.h"

#include <QFocusEvent>
#include <QLineEdit>

namespace platform {

void WriteFieldText(QLineEdit& field, const QString& text) {
    // setText would clear the undo history and move the cursor to the end.
    if (field.text() == text)
        return;
    field.setText(text);
    if (!field.hasFocus())
        field.setCursorPosition(0);
}

bool EndsEditing(const QEvent& event) {
    if (event.type() != QEvent::FocusOut)
        return false;
    switch (static_cast<const QFocusEvent&>(event).reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        return false;
    default:
        return true;
    }
}

} // namespace platform
