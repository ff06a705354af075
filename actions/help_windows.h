#pragma once
// The Help menu's windows: the keyboard shortcuts of every command, and About.

#include <QDialog>
#include <QList>
#include <QString>
#include <vector>

class QAction;
class QMenu;
class QTableWidget;

// One command and its keys, as the shortcuts window lists it.
struct ShortcutRow {
    QString command; // its place in the menus and its name, as "View > Fit to Window"
    QString keys;    // every key of it, as the keyboard shows them, "Ctrl+Shift+Z, Ctrl+Y"
};

// Every command with a key: those in the menus, under their places, then those of the windows
// that are in no menu, each once, in the order found.
std::vector<ShortcutRow> ShortcutRows(const QList<QMenu*>& menus,
                                      const QList<QAction*>& windowActions);

// A window, not modal, that lists the rows in a table.
class ShortcutsWindow : public QDialog {
public:
    ShortcutsWindow(const std::vector<ShortcutRow>& rows, QWidget* parent);
    QTableWidget* Table() const { return table_; }

private:
    QTableWidget* table_ = nullptr;
};

// The About box's text: the program's name and version, what it is for and its licence.
QString AboutText();
// Shows it, modal, over `parent`.
void ShowAbout(QWidget* parent);
