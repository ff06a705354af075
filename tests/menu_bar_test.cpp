// The view window's menu bar: every command of the context menu in it, the same actions with
// their keys; the picture below it with its pixels and proportions; Show Menu Bar; the keyboard
// shortcuts window and About.
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTableWidget>

#include "commands_fixture.h"
#include "help_windows.h"
#include "view_menu_bar.h"

namespace {

// Every item of the menus and of their submenus that runs a command.
QSet<QAction*> Commands(const QList<QMenu*>& menus) {
    QSet<QAction*> commands;
    QList<QMenu*> open = menus;
    while (!open.isEmpty()) {
        const QMenu* menu = open.takeFirst();
        for (QAction* action : menu->actions()) {
            if (action->menu())
                open << action->menu();
            else if (!action->isSeparator())
                commands.insert(action);
        }
    }
    return commands;
}

class MenuBarTest : public CommandsTest {
protected:
    // The bar as the program adds it, for the settings now.
    ViewMenuBar* AddBar() {
        auto* bar = new ViewMenuBar(*commands, *gestures);
        QApplication::setActiveWindow(Draw3D);
        return bar;
    }

    // Where the picture's corner stands in the view window's client area.
    static QPoint PictureCorner() { return Draw3D->Image->mapTo(Draw3D, QPoint(0, 0)); }
};

// The bar holds every command of the context menu, the very same actions, so that each key is
// one shortcut; no key of the view window belongs to two actions.
TEST_F(MenuBarTest, TheBarHoldsEveryCommandOfTheContextMenu) {
    const ViewMenuBar* bar = AddBar();
    QStringList titles;
    for (const QMenu* menu : bar->Menus())
        titles << menu->title();
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&View", "&Projection", "&Objects", "&Help"}));

    const QSet<QAction*> inBar = Commands(bar->Menus());
    const QSet<QAction*> inContext = Commands({commands->ContextMenu()});
    EXPECT_GE(inContext.size(), 40);
    // Only the item that brings a hidden bar back has no place on the bar.
    for (QAction* action : inContext)
        EXPECT_TRUE(inBar.contains(action) || action == bar->BringBackAction())
            << action->text().toStdString() << " is not in the bar";

    QMap<QString, QAction*> owners;
    QSet<QAction*> keyed = inBar;
    for (QAction* action : Draw3D->actions())
        keyed.insert(action);
    for (QAction* action : keyed)
        for (const QKeySequence& key : action->shortcuts()) {
            const QString text = key.toString();
            EXPECT_FALSE(owners.contains(text) && owners[text] != action)
                << text.toStdString() << " runs " << action->text().toStdString() << " and "
                << owners[text]->text().toStdString();
            owners[text] = action;
        }
}

// The bar's titles take the letters Alt opens them with, each its own; the menus' access keys
// are held unique with the context menu's.
TEST_F(MenuBarTest, AltAndATitlesLetterOpensItsMenu) {
    const ViewMenuBar* bar = AddBar();
    Draw3D->show();
    QApplication::setActiveWindow(Draw3D);
    const struct {
        Qt::Key key;
        int menu;
    } openings[] = {{Qt::Key_F, 0}, {Qt::Key_E, 1}, {Qt::Key_V, 2}, {Qt::Key_H, 5}};
    for (const auto& opening : openings) {
        SCOPED_TRACE(opening.menu);
        QTest::keyClick(Draw3D, opening.key, Qt::AltModifier);
        QMenu* menu = bar->Menus()[opening.menu];
        EXPECT_TRUE(menu->isVisible());
        menu->hide();
    }
}

// With the bar, the window grows by its height and the picture stands below it at its size, with
// the same pixels and world window; hidden, the window is 500 x 500 again, the picture at its
// place of start-up. The choice is remembered for the next start.
TEST_F(MenuBarTest, ThePictureKeepsItsPixelsBelowTheBarAndWithoutIt) {
    const QByteArray plain = Picture();
    const QString plainTop = panel->EditY2->text();
    ASSERT_EQ(Draw3D->size(), QSize(500, 500));
    ASSERT_EQ(PictureCorner(), QPoint(1, 1));

    ViewMenuBar* bar = AddBar();
    const int height = bar->Bar()->height();
    ASSERT_GT(height, 10);
    EXPECT_TRUE(bar->Bar()->isVisibleTo(Draw3D));
    EXPECT_EQ(Draw3D->size(), QSize(500, 500 + height));
    EXPECT_EQ(bar->Bar()->geometry(), QRect(0, 0, 500, height));
    EXPECT_EQ(PictureCorner(), QPoint(1, 1 + height));
    EXPECT_EQ(Draw3D->Image->size(), QSize(500, 500));
    ClickStart();
    EXPECT_EQ(Picture(), plain);
    EXPECT_EQ(panel->EditY2->text(), plainTop);

    QTest::keyClick(Draw3D, Qt::Key_M, Qt::ControlModifier);
    EXPECT_FALSE(bar->Bar()->isVisibleTo(Draw3D));
    EXPECT_FALSE(bar->ShowMenuBarAction()->isChecked());
    EXPECT_EQ(Draw3D->size(), QSize(500, 500));
    EXPECT_EQ(PictureCorner(), QPoint(1, 1));
    ClickStart();
    EXPECT_EQ(Picture(), plain);
    EXPECT_EQ(panel->EditY2->text(), plainTop);
    // Fit to Window fills what the bar leaves, and the bar's height when it goes.
    QTest::keyClick(Draw3D, Qt::Key_M, Qt::ControlModifier);
    QTest::keyClick(Draw3D, Qt::Key_F);
    QCoreApplication::processEvents();
    EXPECT_EQ(Draw3D->Image->geometry().size(), QSize(500, 500));
    EXPECT_EQ(PictureCorner(), QPoint(0, height));
    QTest::keyClick(Draw3D, Qt::Key_F);
    QTest::keyClick(Draw3D, Qt::Key_M, Qt::ControlModifier);
    ClickStart();
    EXPECT_EQ(Picture(), plain);

    // The next start without the bar: the window start-up makes, untouched.
    delete bar;
    Draw3D->findChild<QMenuBar*>()->deleteLater();
    QCoreApplication::processEvents();
    const ViewMenuBar* next = AddBar();
    EXPECT_FALSE(next->Bar()->isVisibleTo(Draw3D));
    EXPECT_EQ(Draw3D->size(), QSize(500, 500));
    EXPECT_EQ(PictureCorner(), QPoint(1, 1));
}

// Ctrl+M held down hides the bar once: its repeats do not bring it back and forth.
TEST_F(MenuBarTest, AHeldCtrlMHidesTheBarOnce) {
    ViewMenuBar* bar = AddBar();
    ASSERT_TRUE(bar->Bar()->isVisibleTo(Draw3D));
    QTest::simulateEvent(Draw3D, true, Qt::Key_M, Qt::ControlModifier, QString(), false);
    for (int repeat = 0; repeat < 3; ++repeat)
        QTest::simulateEvent(Draw3D, true, Qt::Key_M, Qt::ControlModifier, QString(), true);
    QTest::simulateEvent(Draw3D, false, Qt::Key_M, Qt::ControlModifier, QString(), false);
    EXPECT_FALSE(bar->Bar()->isVisibleTo(Draw3D));
    EXPECT_EQ(Draw3D->size(), QSize(500, 500));
}

// A bar hidden by mistake comes back with the mouse alone, from the picture's context menu, which
// offers it only while the bar is hidden.
TEST_F(MenuBarTest, AHiddenBarComesBackFromTheContextMenu) {
    const ViewMenuBar* bar = AddBar();
    const QList<QAction*> items = commands->ContextMenu()->actions();
    const qsizetype at = items.indexOf(bar->BringBackAction());
    ASSERT_GE(at, 0) << "the context menu cannot show the bar";
    EXPECT_EQ(items.value(at + 1), commands->ExitAction());
    EXPECT_FALSE(items[at]->isVisible());

    QTest::keyClick(Draw3D, Qt::Key_M, Qt::ControlModifier);
    ASSERT_FALSE(bar->Bar()->isVisibleTo(Draw3D));
    EXPECT_TRUE(items[at]->isVisible());
    items[at]->trigger();
    EXPECT_TRUE(bar->Bar()->isVisibleTo(Draw3D));
    EXPECT_TRUE(bar->ShowMenuBarAction()->isChecked());
    EXPECT_EQ(Draw3D->size(), QSize(500, 500 + bar->Bar()->height()));
    EXPECT_FALSE(items[at]->isVisible());
}

// The shortcuts window lists every key of every action of both windows, each under its command
// and the command's place in the menus, as the actions hold them.
TEST_F(MenuBarTest, TheShortcutsWindowListsEveryKeyOfEveryAction) {
    ViewMenuBar* bar = AddBar();
    QList<QAction*> actions = Draw3D->actions() + panel->actions();
    for (QAction* action : Commands(bar->Menus()))
        actions << action;
    QList<QAction*> windowActions = Draw3D->actions() + panel->actions();
    const std::vector<ShortcutRow> rows = ShortcutRows(bar->Menus(), windowActions);
    int keys = 0;
    for (const QAction* action : actions)
        for (const QKeySequence& key : action->shortcuts()) {
            ++keys;
            QString name = action->text();
            name.remove(QLatin1Char('&'));
            const QString keyText = key.toString(QKeySequence::NativeText);
            const bool listed = std::any_of(rows.begin(), rows.end(), [&](const ShortcutRow& row) {
                return row.command.endsWith(name) &&
                       row.keys.split(QStringLiteral(", ")).contains(keyText);
            });
            EXPECT_TRUE(listed) << name.toStdString() << ": " << keyText.toStdString();
        }
    EXPECT_GE(keys, 40);
    const auto fit = std::find_if(rows.begin(), rows.end(), [](const ShortcutRow& row) {
        return row.command == QStringLiteral("View > Fit to Window");
    });
    ASSERT_NE(fit, rows.end());
    EXPECT_EQ(fit->keys, QStringLiteral("F"));

    bar->ShortcutsAction()->trigger();
    auto* window = Draw3D->findChild<ShortcutsWindow*>();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->Table()->rowCount(), static_cast<int>(rows.size()));
    EXPECT_EQ(window->Table()->item(0, 0)->text(), rows[0].command);

    // Undo is listed by its name, whatever step it would take back now.
    QTest::keyClick(Draw3D, Qt::Key_Left);
    const QAction* undo = bar->Menus()[1]->actions()[0];
    ASSERT_NE(undo->text(), QStringLiteral("&Undo")) << "the turn gave Undo no step to name";
    const std::vector<ShortcutRow> later = ShortcutRows(bar->Menus(), windowActions);
    EXPECT_TRUE(std::any_of(later.begin(), later.end(), [](const ShortcutRow& row) {
        return row.command == QStringLiteral("Edit > Undo") &&
               row.keys.contains(QStringLiteral("Ctrl+Z"));
    }));
}

// About names the program and its version, says what it is for and what licence it has.
TEST_F(MenuBarTest, AboutTellsNameVersionPurposeAndLicence) {
    const QString about = AboutText();
    EXPECT_TRUE(about.startsWith(QStringLiteral("Spherebox " SPHEREBOX_VERSION)));
    EXPECT_TRUE(about.contains(QStringLiteral("perspective")));
    EXPECT_TRUE(about.contains(QStringLiteral("Licence")));
}

} // namespace
