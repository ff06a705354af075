// Unsaved changes: the question before a change is lost, asked through the program's seam for it;
// the view window's title with the scene's file and its mark; Open Recent.
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <QWindow>
#include <deque>

#include "commands_fixture.h"
#include "recent_scenes.h"
#include "scene_document.h"
#include "scene_file.h"
#include "scene_panel.h"

namespace {

using Answer = SceneDocument::Answer;

// Runs the event loop until the condition holds; false when it never came.
bool WaitFor(const std::function<bool()>& condition) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > 10000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

class SceneDocumentTest : public CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        commands->Document()->SetAsker([this](const QString& name) {
            asked << name;
            if (answers.empty())
                return Answer::Cancel;
            const Answer answer = answers.front();
            answers.pop_front();
            return answer;
        });
        QApplication::setActiveWindow(Draw3D);
    }

    QString FilePath(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // Types a new text into the field, as the keyboard does.
    static void Type(QLineEdit* field, const QString& text) {
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    QTemporaryDir dir;
    QStringList asked;          // the file names the question was asked about, in order
    std::deque<Answer> answers; // the user's answers to come; Cancel when none is left
};

// The ways to end the program: the panel's Exit, Ctrl+Q in the view window, closing the view.
const struct Ending {
    const char* name;
    void (*end)();
} kEndings[] = {
    {"Exit", [] { Control_Panel->Exit_Button->click(); }},
    {"Ctrl+Q", [] { QTest::keyClick(Draw3D, Qt::Key_Q, Qt::ControlModifier); }},
    {"close", [] { Draw3D->close(); }},
};

// A scene never changed asks nothing, and every way of ending ends at once, as it always did.
TEST_F(SceneDocumentTest, AnUnchangedSceneEndsWithoutAQuestion) {
    for (const Ending& ending : kEndings) {
        SCOPED_TRACE(ending.name);
        Draw3D->show();
        QApplication::setActiveWindow(Draw3D);
        ASSERT_FALSE(commands->Document()->IsModified());
        ending.end();
        EXPECT_TRUE(asked.isEmpty());
        EXPECT_FALSE(Draw3D->isVisible()) << "the program did not end";
    }
}

// A changed scene asks before every way of ending: Cancel keeps the program and the texts,
// Discard ends it, Save writes the file first and then ends.
TEST_F(SceneDocumentTest, AChangedSceneAsksBeforeEveryEnding) {
    const QString path = FilePath("street.spherebox");
    ASSERT_TRUE(commands->SaveScene(path));
    const struct {
        Answer answer;
        bool ends;
    } cases[] = {{Answer::Cancel, false}, {Answer::Discard, true}, {Answer::Save, true}};
    int typed = 40;
    for (const Ending& ending : kEndings)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(ending.name) + " answered " +
                         std::to_string(static_cast<int>(c.answer)));
            Draw3D->show();
            QApplication::setActiveWindow(Draw3D);
            asked.clear();
            const QString text = QString::number(++typed);
            Type(panel->EditBeta, text);
            answers = {c.answer};
            ending.end();
            EXPECT_EQ(asked, QStringList{QStringLiteral("street.spherebox")});
            EXPECT_EQ(Draw3D->isVisible(), !c.ends);
            EXPECT_EQ(panel->EditBeta->text(), text);
            const SceneReading saved = ReadSceneFile(path);
            ASSERT_TRUE(saved.scene);
            EXPECT_EQ(saved.scene->verticalAngle == text, c.answer == Answer::Save);
            // Saved, the scene is clean again; otherwise make it so for the next case.
            if (c.answer != Answer::Save) {
                ASSERT_TRUE(commands->SaveScene(path));
            }
            EXPECT_FALSE(commands->Document()->IsModified());
        }
}

// Changed is what differs from the scene as saved: undoing back to it, or typing the old text
// again, is clean; a choice from the menu and a box added are changes too. The title names the
// file with the window's mark of changes.
TEST_F(SceneDocumentTest, TheSceneIsCleanWhenItIsAsSavedAgain) {
    EXPECT_EQ(Draw3D->windowTitle(), QStringLiteral("Sphere Projection of Box"));
    ASSERT_TRUE(commands->SaveScene(FilePath("street.spherebox")));
    EXPECT_EQ(Draw3D->windowTitle(),
              QStringLiteral("street.spherebox[*] - Sphere Projection of Box"));
    const auto shown = [] { return Draw3D->windowHandle()->title(); };
    EXPECT_EQ(shown(), QStringLiteral("street.spherebox - Sphere Projection of Box"));
    gestures->Steps().clear();

    const struct {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"turn", [] { QTest::keyClick(Draw3D, Qt::Key_Left); }},
        {"projection", [] { QTest::keyClick(Draw3D, Qt::Key_3); }},
        {"guides", [] { QTest::keyClick(Draw3D, Qt::Key_G); }},
        {"add box", [] { QTest::keyClick(Draw3D, Qt::Key_Insert); }},
        {"add floor", [] { QTest::keyClick(Draw3D, Qt::Key_G, Qt::ControlModifier); }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        change.change();
        EXPECT_TRUE(commands->Document()->IsModified());
        EXPECT_TRUE(shown().startsWith(QStringLiteral("street.spherebox* - ")))
            << shown().toStdString();
        QTest::keyClick(Draw3D, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_FALSE(commands->Document()->IsModified());
        EXPECT_EQ(shown(), QStringLiteral("street.spherebox - Sphere Projection of Box"));
    }
    const QString before = panel->EditA1->text();
    Type(panel->EditA1, QStringLiteral("7"));
    EXPECT_TRUE(Draw3D->isWindowModified());
    Type(panel->EditA1, before);
    EXPECT_FALSE(Draw3D->isWindowModified());
    panel->Exit_Button->click();
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FALSE(Draw3D->isVisible());
}

// A fitted picture's new size, full screen among them, writes the fields the window that fits it,
// but changes nothing of the scene: the window the user set stays what it was. A typed edge is a
// change.
TEST_F(SceneDocumentTest, ANewSizeOfAFittedPictureIsNoChange) {
    QTest::keyClick(Draw3D, Qt::Key_F);
    ASSERT_TRUE(commands->SaveScene(FilePath("fitted.spherebox")));
    ASSERT_FALSE(commands->Document()->IsModified());
    const QString left = panel->EditX1->text();
    Draw3D->resize(900, 702);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->EditX1->text() != left; }))
        << "the new size wrote no new window";
    EXPECT_FALSE(commands->Document()->IsModified());
    EXPECT_FALSE(Draw3D->isWindowModified());

    Type(panel->EditX1, QStringLiteral("-5"));
    EXPECT_TRUE(commands->Document()->IsModified());
}

// Without a file the start-up scene is clean and the title as it always was; a changed one asks
// about a scene without a name.
TEST_F(SceneDocumentTest, TheStartUpSceneIsCleanUntilChanged) {
    EXPECT_FALSE(commands->Document()->IsModified());
    Type(panel->EditD, QStringLiteral("12"));
    EXPECT_TRUE(commands->Document()->IsModified());
    EXPECT_EQ(Draw3D->windowTitle(), QStringLiteral("Sphere Projection of Box"));
    EXPECT_FALSE(Draw3D->isWindowModified());
    EXPECT_FALSE(Draw3D->close());
    EXPECT_EQ(asked, QStringList{QString()});
    EXPECT_TRUE(Draw3D->isVisible());
}

// A scene dropped or chosen from Open Recent replaces a changed one only when the user lets it
// go: Cancel keeps the texts, Discard opens the other scene.
TEST_F(SceneDocumentTest, OpeningAnotherSceneAsksBeforeReplacingChanges) {
    Scene other = TakeScene(*panel, *Draw3D);
    other.horizontalAngle = QStringLiteral("75");
    const QString otherPath = FilePath("other.spherebox");
    ASSERT_FALSE(WriteSceneFile(otherPath, other));
    ASSERT_TRUE(commands->OpenScene(otherPath));
    ASSERT_TRUE(commands->SaveScene(FilePath("mine.spherebox")));
    ASSERT_EQ(commands->Recent()->Files().value(1), otherPath);

    const auto drop = [&] {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(otherPath)});
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(Draw3D->Image, &enter);
        QDropEvent event(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Draw3D->Image, &event);
    };
    const auto recent = [] {
        QMenu* menu = Draw3D->findChild<ViewCommands*>()->Recent()->Menu();
        menu->actions().value(1)->trigger();
    };
    const struct {
        const char* name;
        std::function<void()> open;
    } ways[] = {{"drop", drop}, {"Open Recent", recent}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        ASSERT_TRUE(commands->OpenScene(FilePath("mine.spherebox")));
        Type(panel->EditAlfa, QStringLiteral("11"));
        asked.clear();
        answers = {Answer::Cancel};
        way.open();
        ASSERT_TRUE(WaitFor([&] { return !asked.isEmpty(); }));
        EXPECT_EQ(asked, QStringList{QStringLiteral("mine.spherebox")});
        QCoreApplication::processEvents();
        EXPECT_EQ(panel->EditAlfa->text(), QStringLiteral("11"));

        answers = {Answer::Discard};
        way.open();
        ASSERT_TRUE(WaitFor([&] { return panel->EditAlfa->text() == QStringLiteral("75"); }));
        EXPECT_EQ(asked.size(), 2);
        EXPECT_TRUE(Draw3D->windowTitle().startsWith(QStringLiteral("other.spherebox[*]")));
        EXPECT_FALSE(commands->Document()->IsModified());
    }
}

// Open Recent holds the last eight scenes opened or saved, newest first, each once, and the next
// start finds them; Clear Menu forgets them.
TEST_F(SceneDocumentTest, OpenRecentKeepsTheLastEightScenes) {
    QStringList paths;
    for (int i = 1; i <= 9; ++i) {
        paths.prepend(FilePath(qPrintable(QStringLiteral("s&%1.spherebox").arg(i))));
        ASSERT_TRUE(commands->SaveScene(paths.front()));
    }
    const QStringList newest = paths.mid(0, RecentScenes::kMostScenes);
    EXPECT_EQ(commands->Recent()->Files(), newest);
    ASSERT_TRUE(commands->OpenScene(paths[4]));
    QStringList reordered = newest;
    reordered.move(4, 0);
    EXPECT_EQ(commands->Recent()->Files(), reordered);

    const RecentScenes next([](const QString&) {}, nullptr);
    EXPECT_EQ(next.Files(), reordered);
    QStringList items;
    for (const QAction* action : next.Menu()->actions())
        items << action->text();
    EXPECT_EQ(items.first(), QStringLiteral("&1 s&&5.spherebox"));
    EXPECT_EQ(items.value(7), QStringLiteral("&8 s&&2.spherebox"));
    EXPECT_EQ(items.last(), QStringLiteral("&Clear Menu"));

    commands->Recent()->Menu()->actions().last()->trigger();
    ASSERT_TRUE(WaitFor([&] { return commands->Recent()->Files().isEmpty(); }));
    EXPECT_TRUE(RecentScenes([](const QString&) {}, nullptr).Files().isEmpty());
}

} // namespace
