#include "help_windows.h"

#include <QAction>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>
#include <functional>

namespace {

// An item's name as it reads, without its access key's mark; an item whose text changes (Undo
// names the step it would undo) by the name it keeps.
QString PlainText(const QAction& action) {
    const QVariant name = action.property("commandName");
    if (name.isValid())
        return name.toString();
    QString text = action.text();
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

QString KeysText(const QAction& action) {
    QStringList keys;
    for (const QKeySequence& key : action.shortcuts())
        keys << key.toString(QKeySequence::NativeText);
    return keys.join(QStringLiteral(", "));
}

} // namespace

std::vector<ShortcutRow> ShortcutRows(const QList<QMenu*>& menus,
                                      const QList<QAction*>& windowActions) {
    std::vector<ShortcutRow> rows;
    QSet<const QAction*> listed;
    const std::function<void(const QMenu&, const QString&)> walk = [&](const QMenu& menu,
                                                                       const QString& place) {
        for (const QAction* action : menu.actions()) {
            if (action->menu()) {
                walk(*action->menu(), place + QStringLiteral(" > ") + PlainText(*action));
            } else if (!action->shortcuts().isEmpty() && !listed.contains(action)) {
                listed.insert(action);
                rows.push_back(
                    {place + QStringLiteral(" > ") + PlainText(*action), KeysText(*action)});
            }
        }
    };
    for (const QMenu* menu : menus)
        walk(*menu, PlainText(*menu->menuAction()));
    for (const QAction* action : windowActions)
        if (!action->shortcuts().isEmpty() && !listed.contains(action)) {
            listed.insert(action);
            rows.push_back({PlainText(*action), KeysText(*action)});
        }
    return rows;
}

ShortcutsWindow::ShortcutsWindow(const std::vector<ShortcutRow>& rows, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(tr("Keyboard Shortcuts"));
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(tr("While the view window is active, the arrow keys turn the view, + "
                               "and - zoom, Page Up and Page Down move the eye and Home goes back "
                               "to the start-up view. These keys work too:"),
                            this);
    note->setWordWrap(true);
    layout->addWidget(note);
    table_ = new QTableWidget(static_cast<int>(rows.size()), 2, this);
    table_->setHorizontalHeaderLabels({tr("Command"), tr("Keys")});
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int row = 0; row < table_->rowCount(); ++row) {
        const ShortcutRow& shown = rows[static_cast<std::size_t>(row)];
        table_->setItem(row, 0, new QTableWidgetItem(shown.command));
        table_->setItem(row, 1, new QTableWidgetItem(shown.keys));
    }
    table_->resizeColumnsToContents();
    table_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(table_);
    resize(480, 520);
}

QString AboutText() {
    return QCoreApplication::translate("About", "Spherebox %1\n\n"
                                                "Draws the wire-frame of boxes in spherical and "
                                                "other curvilinear projections, for teachers and "
                                                "learners of perspective.\n\n"
                                                "Licence: not chosen yet. Ask the developers "
                                                "before you share this copy.\n"
                                                "Copyright 2026 The Spherebox developers.")
        .arg(QStringLiteral(SPHEREBOX_VERSION));
}

void ShowAbout(QWidget* parent) {
    QMessageBox::about(parent, QCoreApplication::translate("About", "About Spherebox"),
                       AboutText());
}
