// A menu command on a large scene, its drawing cancelled, kept the texts, choices and shapes it
// had written, its undo step and, for an opened scene, the new file: everything is now as it
// was before the command. Not cancelled, the same command does what it always did.

#include <QAction>
#include <QColorDialog>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QUrl>
#include <algorithm>

#include "box_commands.h"
#include "commands_fixture.h"
#include "drawing_progress.h"
#include "grid_commands.h"
#include "grid_dialog.h"
#include "lens_dial.h"
#include "progress_watch.h"
#include "recent_scenes.h"
#include "scene_document.h"
#include "scene_file.h"
#include "scene_panel.h"

namespace {

// What a command may change besides the picture.
struct CommandState {
    Scene scene;
    QStringList steps; // the undo steps' names, oldest first
    int index = 0;
    QString title, path;
    bool modified = false; // the title's mark
    bool changes = false;  // whether the scene differs from its file, or from the start-up one
    QStringList recent;
    QList<bool> marks; // the menu's check marks and which of its commands may run
    QStringList texts; // every field's text
    QString dial;      // the lens dial as it shows, if it shows
};

// The actions whose marks and greying a command may change.
QList<QAction*> MarkedActions(const ViewCommands& commands) {
    QList<QAction*> actions;
    for (const TProjection projection : kProjections)
        actions << commands.ProjectionAction(projection);
    actions << commands.SmoothAction() << commands.GuidesAction() << commands.LabelsAction()
            << commands.WholeSphereAction();
    actions << commands.Boxes()->Menu()->actions() << commands.Grids()->Menu()->actions();
    return actions;
}

class CancelledCommandTest : public CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        TDrawingProgress::SetShowAfter(0);
        // A scene that draws long enough to be cancelled: many boxes and grids.
        SceneShapes shapes = panel->Shapes();
        const SceneBox box = TakeScene(*panel, *Draw3D).boxes[0];
        for (int b = 0; b < 3000; ++b)
            shapes.boxes.push_back(box);
        for (int g = 0; g < 40; ++g)
            shapes.grids.push_back({TGridPlane::XY, QString::number(-3 - g % 10),
                                    QStringLiteral("0.01"), 1000, QColor(192, 192, 192)});
        panel->SetShapes(shapes);
        ProgressWatch watch(false);
        ClickStart();
        ASSERT_EQ(watch.Shown(), 1) << "the large scene's drawing showed no progress";
        ASSERT_FALSE(panel->DrawingCancelled());
        // Other views of the same scene in files, for Open Scene, Open Recent and a drop.
        Scene other = TakeScene(*panel, *Draw3D);
        other.horizontalAngle = QStringLiteral("35");
        other.guides = true;
        other.current = 1;
        scenePath = dir.filePath(QStringLiteral("other.spherebox"));
        ASSERT_FALSE(WriteSceneFile(scenePath, other));
        other.projection = TProjection::Mercator;
        other.verticalAngle = QStringLiteral("20");
        recentPath = dir.filePath(QStringLiteral("recent.spherebox"));
        ASSERT_FALSE(WriteSceneFile(recentPath, other));
        other.projection = TProjection::Panini;
        other.smooth = true;
        dropPath = dir.filePath(QStringLiteral("dropped.spherebox"));
        ASSERT_FALSE(WriteSceneFile(dropPath, other));
    }
    void TearDown() override {
        TDrawingProgress::SetShowAfter(500);
        CommandsTest::TearDown();
    }

    CommandState State() {
        CommandState state;
        state.scene = TakeScene(*panel, *Draw3D);
        for (int i = 0; i < gestures->Steps().count(); ++i)
            state.steps << gestures->Steps().text(i);
        state.index = gestures->Steps().index();
        state.title = Draw3D->windowTitle();
        state.path = commands->Document()->Path();
        state.modified = Draw3D->isWindowModified();
        state.changes = commands->Document()->IsModified();
        state.recent = commands->Recent()->Files();
        for (const QAction* action : MarkedActions(*commands))
            state.marks << action->isChecked() << action->isEnabled();
        for (const QLineEdit* field : panel->findChildren<QLineEdit*>())
            state.texts << field->text();
        const TLensDial& dial = *commands->Dial();
        // A hidden dial shows nothing, whatever its slider holds until it shows again.
        if (!dial.Strip()->isHidden())
            state.dial = dial.Label()->text() + QStringLiteral(" at ") +
                         QString::number(dial.Slider()->value());
        return state;
    }

    // Runs the command with its drawing cancelled as its progress shows, and checks that the
    // picture and everything the command may change are as they were.
    void ExpectCancelledLeavesAll(const std::function<void()>& command) {
        const CommandState before = State();
        const QByteArray picture = Picture();
        {
            ProgressWatch watch(true);
            command();
            ASSERT_EQ(watch.Shown(), 1) << "no progress showed";
        }
        ASSERT_TRUE(panel->DrawingCancelled());
        const CommandState after = State();
        EXPECT_TRUE(Picture() == picture) << "the picture changed";
        EXPECT_EQ(after.scene, before.scene) << "the scene changed";
        EXPECT_EQ(after.texts, before.texts) << "a field's text changed";
        EXPECT_EQ(after.steps, before.steps) << "an undo step was recorded";
        EXPECT_EQ(after.index, before.index);
        EXPECT_EQ(after.title, before.title) << "the title changed";
        EXPECT_EQ(after.path, before.path) << "the file changed";
        EXPECT_EQ(after.modified, before.modified) << "the mark of changes changed";
        EXPECT_EQ(after.changes, before.changes) << "the changes to ask about changed";
        EXPECT_EQ(after.recent, before.recent) << "Open Recent changed";
        EXPECT_EQ(after.marks, before.marks) << "the menu's marks changed";
        EXPECT_EQ(after.dial, before.dial) << "the dial moved";
    }

    // Drops the file on the view window's picture and waits until its drawing has ended.
    void DropAndWait(const QString& path) {
        QSignalSpy ended(panel, &TControl_Panel::DrawingEnded);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        const QPointF at(5, 5);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Draw3D->Image, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Draw3D->Image, &drop);
        // The drop opens its file once the drop is over.
        ASSERT_TRUE(QTest::qWaitFor([&] { return ended.count() > 0; }, 600000))
            << "the drop drew nothing";
    }

    // Chooses the first item of Open Recent and waits until its drawing has ended.
    void OpenFirstRecentAndWait() {
        QSignalSpy ended(panel, &TControl_Panel::DrawingEnded);
        // The item opens its file once the menu's own handling is over.
        commands->Recent()->Menu()->actions().first()->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return ended.count() > 0; }, 600000))
            << "Open Recent drew nothing";
    }

    QTemporaryDir dir;
    QString scenePath, recentPath, dropPath;
};

// Checks what a command not cancelled did, from the state before it to the one after it.
using Outcome = std::function<void(const CommandState& before, const CommandState& after)>;

// The scene of a file, as it is opened: its own and clean, the recent one, named in the title.
Outcome Opened(const QString& path) {
    return [path](const CommandState&, const CommandState& after) {
        const SceneReading reading = ReadSceneFile(path);
        ASSERT_TRUE(reading.scene) << reading.error.toStdString();
        EXPECT_EQ(after.scene, *reading.scene);
        EXPECT_EQ(after.path, QFileInfo(path).absoluteFilePath());
        EXPECT_FALSE(after.modified);
        EXPECT_FALSE(after.changes);
        EXPECT_EQ(after.recent.value(0), path);
        EXPECT_TRUE(after.title.startsWith(QFileInfo(path).fileName()));
    };
}

// The scene before, changed as `expect` says, and nothing else.
Outcome Changed(const std::function<void(Scene&)>& expect) {
    return [expect](const CommandState& before, const CommandState& after) {
        Scene expected = before.scene;
        expect(expected);
        EXPECT_EQ(after.scene, expected);
        EXPECT_EQ(after.path, before.path);
        EXPECT_EQ(after.recent, before.recent);
    };
}

// Every command of the menus that draws a changed scene, cancelled, leaves all as it was; then,
// not cancelled, it makes its change and one undo step of its name.
TEST_F(CancelledCommandTest, ACancelledMenuCommandLeavesAllAsItWasAndNotCancelledItChanges) {
    struct Case {
        const char* name;
        const char* step;              // the name of the undo step it makes
        std::function<void()> prepare; // drawn in full before the command
        std::function<void()> command;
        Outcome outcome;
    };
    const auto trigger = [](QAction* action) {
        return [action] {
            ASSERT_TRUE(action->isEnabled()) << action->text().toStdString();
            action->trigger();
        };
    };
    const auto press = [](Qt::Key key) {
        return [key] {
            QApplication::setActiveWindow(Draw3D);
            QTest::keyClick(Draw3D, key);
        };
    };
    const auto drawn = [](const std::function<void()>& step) {
        return [step] {
            ProgressWatch watch(false);
            step();
            ASSERT_FALSE(Control_Panel->DrawingCancelled());
        };
    };
    // The grid dialog, as the user answers it: the first grid drawn with 7 lines.
    const auto editGrids = [this] {
        QTimer poll;
        poll.setInterval(5);
        bool seen = false;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<TGridDialog*>(QApplication::activeModalWidget());
            if (!dialog || seen)
                return;
            seen = true;
            dialog->Count()->setValue(7);
            dialog->accept();
        });
        poll.start();
        commands->Grids()->EditAction()->trigger();
        ASSERT_TRUE(seen) << "the grid dialog never showed";
    };
    const auto scene = [this] { return TakeScene(*panel, *Draw3D); };
    const QColor blue(0, 128, 255);
    commands->Boxes()->SetColorAsker([blue](const QColor&) { return blue; });

    const std::vector<Case> cases{
        {"Open Scene",
         "Open Scene",
         {},
         [this] { commands->OpenScene(scenePath); },
         Opened(scenePath)},
        {"Open Recent", "Open Scene", [this] { commands->Recent()->Add(recentPath); },
         [this] { OpenFirstRecentAndWait(); }, Opened(recentPath)},
        {"dropped scene", "Open Scene", {}, [this] { DropAndWait(dropPath); }, Opened(dropPath)},
        // The file opened last is the scene's now: a cancelled Open keeps it, name and all.
        {"Open Scene over a saved one", "Open Scene",
         [this] {
             ASSERT_TRUE(commands->SaveScene(dir.filePath(QStringLiteral("saved.spherebox"))));
             panel->EditBeta->setText(QStringLiteral("31")); // a change not saved
         },
         [this] { commands->OpenScene(scenePath); }, Opened(scenePath)},
        {"Whole Sphere",
         "Whole Sphere",
         {},
         trigger(commands->WholeSphereAction()),
         [](const CommandState& before, const CommandState& after) {
             // The projection's whole image, centred, in the world window's texts only.
             EXPECT_NE(after.scene.left, before.scene.left);
             EXPECT_EQ(after.scene.left, QStringLiteral("-") + after.scene.right);
             Scene window = after.scene;
             window.left = before.scene.left;
             window.right = before.scene.right;
             window.bottom = before.scene.bottom;
             window.top = before.scene.top;
             EXPECT_EQ(window, before.scene);
         }},
        {"projection from the menu",
         "Projection",
         {},
         trigger(commands->ProjectionAction(TProjection::Stereographic)),
         Changed([](Scene& s) { s.projection = TProjection::Stereographic; })},
        {"projection by its key", "Projection", {}, press(Qt::Key_2), Changed([](Scene& s) {
             s.projection = TProjection::Equisolid;
         })},
        {"Smooth", "Smooth Curves", {}, trigger(commands->SmoothAction()), Changed([](Scene& s) {
             s.smooth = !s.smooth;
         })},
        {"Guides", "Guides", {}, press(Qt::Key_G), Changed([](Scene& s) { s.guides = !s.guides; })},
        {"Labels", "Labels", {}, trigger(commands->LabelsAction()), Changed([](Scene& s) {
             s.labels = !s.labels;
         })},
        // From the equisolid lens the dial starts at -0.5, and a step up goes 0.05 further.
        {"lens dial", "Lens k", drawn(trigger(commands->ProjectionAction(TProjection::Lens))),
         trigger(commands->Dial()->StepUpAction()), Changed([](Scene& s) { s.lensK = -0.45; })},
        {"Add Box",
         "Add Box",
         {},
         trigger(commands->Boxes()->AddAction()),
         [](const CommandState& before, const CommandState& after) {
             ASSERT_EQ(after.scene.boxes.size(), before.scene.boxes.size() + 1);
             EXPECT_EQ(after.scene.current, before.scene.current + 1);
             EXPECT_NE(after.scene.boxes[static_cast<std::size_t>(after.scene.current)],
                       before.scene.boxes[static_cast<std::size_t>(before.scene.current)]);
         }},
        {"Duplicate Box",
         "Duplicate Box",
         {},
         trigger(commands->Boxes()->DuplicateAction()),
         Changed([](Scene& s) {
             s.boxes.insert(s.boxes.begin() + s.current + 1,
                            s.boxes[static_cast<std::size_t>(s.current)]);
             ++s.current;
         })},
        {"Delete Box",
         "Delete Box",
         {},
         trigger(commands->Boxes()->DeleteAction()),
         Changed([](Scene& s) {
             s.boxes.erase(s.boxes.begin() + s.current);
             s.current = std::min(s.current, static_cast<int>(s.boxes.size()) - 1);
         })},
        {"Next Box",
         "Next Box",
         {},
         trigger(commands->Boxes()->NextAction()),
         Changed([](Scene& s) { s.current = (s.current + 1) % static_cast<int>(s.boxes.size()); })},
        {"Previous Box",
         "Previous Box",
         {},
         trigger(commands->Boxes()->PreviousAction()),
         Changed([](Scene& s) {
             s.current = s.current == 0 ? static_cast<int>(s.boxes.size()) - 1 : s.current - 1;
         })},
        {"Box Colour", "Box Colour",
         [&] {
             // Another box than the blue one chosen, so that the colour is a change.
             ASSERT_NE(scene().boxes[static_cast<std::size_t>(scene().current)].color, blue);
         },
         trigger(commands->Boxes()->ColorAction()),
         Changed([blue](Scene& s) { s.boxes[static_cast<std::size_t>(s.current)].color = blue; })},
        {"Add Floor Grid",
         "Add Floor Grid",
         {},
         trigger(commands->Grids()->FloorAction()),
         [](const CommandState& before, const CommandState& after) {
             EXPECT_EQ(after.scene.grids.size(), before.scene.grids.size() + 1);
             EXPECT_EQ(after.scene.boxes, before.scene.boxes);
         }},
        {"Add Walls",
         "Add Walls",
         {},
         trigger(commands->Grids()->WallsAction()),
         [](const CommandState& before, const CommandState& after) {
             EXPECT_EQ(after.scene.grids.size(), before.scene.grids.size() + 2);
             EXPECT_EQ(after.scene.boxes, before.scene.boxes);
         }},
        {"Edit Grids", "Edit Grids", {}, editGrids, Changed([](Scene& s) {
             std::vector<SceneGrid> grids = s.grids.ToVector();
             grids[0].count = 7;
             s.grids = grids;
         })},
        {"Remove Grids",
         "Remove Grids",
         {},
         trigger(commands->Grids()->RemoveAction()),
         Changed([](Scene& s) { s.grids.clear(); })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.prepare)
            c.prepare();
        ExpectCancelledLeavesAll(c.command);
        // Not cancelled, the same command draws its change, one step of its name.
        const CommandState before = State();
        {
            ProgressWatch watch(false);
            c.command();
            EXPECT_EQ(watch.Shown(), 1) << "no progress showed";
        }
        EXPECT_FALSE(panel->DrawingCancelled());
        const CommandState after = State();
        c.outcome(before, after);
        QStringList steps = before.steps;
        steps << QString::fromLatin1(c.step);
        EXPECT_EQ(after.steps, steps);
        EXPECT_EQ(after.index, before.index + 1);
        // The picture is the one Start draws for the scene now.
        const QByteArray changed = Picture();
        {
            ProgressWatch watch(false);
            ClickStart();
        }
        EXPECT_TRUE(Picture() == changed) << "the command's picture is not Start's";
        EXPECT_EQ(State().steps, steps) << "Start found more to record";
    }
}

// A command whose drawing fails shows the fault's box and is still a step of its own, which undo
// takes back; an Open of a file that cannot be read changes nothing at all.
TEST_F(CancelledCommandTest, AFailedDrawingIsStillTheCommandsStepAndARefusedFileChangesNothing) {
    // An empty world window: Start stops at the division by zero.
    Scene empty = TakeScene(*panel, *Draw3D);
    empty.right = empty.left;
    const QString emptyPath = dir.filePath(QStringLiteral("empty.spherebox"));
    ASSERT_FALSE(WriteSceneFile(emptyPath, empty));
    const auto typeEmptyWindow = [this] { panel->EditX2->setText(panel->EditX1->text()); };
    struct Case {
        const char* name;
        const char* step;
        std::function<void()> prepare;
        std::function<void()> command;
    };
    const std::vector<Case> cases{
        {"Open Scene", "Open Scene", {}, [&] { commands->OpenScene(emptyPath); }},
        {"Smooth", "Smooth Curves", typeEmptyWindow,
         [this] { commands->SmoothAction()->trigger(); }},
        {"Add Box", "Add Box", typeEmptyWindow,
         [this] { commands->Boxes()->AddAction()->trigger(); }},
        {"Add Floor Grid", "Add Floor Grid", typeEmptyWindow,
         [this] { commands->Grids()->FloorAction()->trigger(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandState drawn = State();
        if (c.prepare)
            c.prepare();
        const CommandState before = State();
        const std::optional<ErrorBoxSeen> box = CaptureErrorBox(c.command);
        ASSERT_TRUE(box) << "no box told of the fault";
        EXPECT_EQ(box->text, QStringLiteral("Floating point division by zero."));
        EXPECT_FALSE(panel->DrawingCancelled());
        const CommandState after = State();
        EXPECT_NE(after.scene, before.scene);
        // The step undone before goes when this one comes.
        QStringList steps = before.steps.mid(0, before.index);
        steps << QString::fromLatin1(c.step);
        EXPECT_EQ(after.steps, steps);
        if (c.name == std::string("Open Scene")) {
            EXPECT_EQ(after.path, QFileInfo(emptyPath).absoluteFilePath());
            EXPECT_EQ(after.recent.value(0), emptyPath);
        }
        // Undo goes back to the view drawn before the command.
        ProgressWatch watch(false);
        gestures->UndoAction()->trigger();
        EXPECT_FALSE(panel->DrawingCancelled());
        EXPECT_EQ(State().scene, drawn.scene);
        EXPECT_EQ(State().steps, steps);
        EXPECT_EQ(State().index, after.index - 1);
    }

    // A file that cannot be read is named in a box, and the scene, its steps and its file stay.
    Scene typo = TakeScene(*panel, *Draw3D);
    typo.horizontalAngle = QStringLiteral("3O");
    const QString typoPath = dir.filePath(QStringLiteral("typo.spherebox"));
    ASSERT_FALSE(WriteSceneFile(typoPath, typo));
    const CommandState before = State();
    const QByteArray picture = Picture();
    bool opened = true;
    const std::optional<ErrorBoxSeen> box =
        CaptureErrorBox([&] { opened = commands->OpenScene(typoPath); });
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->text.contains(typoPath));
    EXPECT_FALSE(opened);
    const CommandState after = State();
    EXPECT_TRUE(Picture() == picture);
    EXPECT_EQ(after.scene, before.scene);
    EXPECT_EQ(after.texts, before.texts);
    EXPECT_EQ(after.steps, before.steps);
    EXPECT_EQ(after.index, before.index);
    EXPECT_EQ(after.title, before.title);
    EXPECT_EQ(after.path, before.path);
    EXPECT_EQ(after.changes, before.changes);
    EXPECT_EQ(after.recent, before.recent);
    EXPECT_EQ(after.marks, before.marks);
}

} // namespace
