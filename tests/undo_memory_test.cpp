// The undo history's memory: steps share the boxes and grids they did not change, and the
// oldest steps go once the history holds more than its limit.
#include <QAction>

#include "drawing_progress.h"
#include "gesture_fixture.h"
#include "scene_panel.h"
#include "step_memory.h"
#include "view_step.h"

namespace {

// A block of `count` unit cubes, 10 a row and 100 a layer, in colours that change box by box.
SceneShapes Block(int count) {
    SceneShapes block;
    block.boxes.clear();
    for (int b = 0; b < count; ++b) {
        SceneBox box;
        const double x = (b % 10) * 1.2 - 6, y = (b / 10 % 10) * 1.2 - 6, z = b / 100 * 1.2 - 6;
        for (std::size_t v = 0; v < 8; ++v) {
            box.vertices[v][0] = QString::number(x + ((v % 4 == 1 || v % 4 == 2) ? 1 : 0));
            box.vertices[v][1] = QString::number(y + (v % 4 >= 2 ? 1 : 0));
            box.vertices[v][2] = QString::number(z + (v >= 4 ? 1 : 0));
        }
        box.color = QColor(b % 256, 0, 255 - b % 256);
        block.boxes.push_back(box);
    }
    return block;
}

// The bytes one scene holds, counted as the history counts them.
std::size_t SceneBytes(const Scene& scene) {
    TStepMemory memory;
    memory.Hold(scene);
    return memory.Bytes();
}

// What a step holds beside the lists it shares: itself and its scenes' texts, with room to
// spare for texts several times as long as a gesture writes.
constexpr std::size_t kStepBytes = sizeof(TViewStep) + 4096;

class UndoMemoryTest : public GestureTest {
protected:
    // The progress of these scenes' drawings shows at once, as on a busy machine where they take
    // long: the keys must come back to the view window after each.
    void SetUp() override {
        GestureTest::SetUp();
        TDrawingProgress::SetShowAfter(0);
    }
    void TearDown() override {
        TDrawingProgress::SetShowAfter(500);
        GestureTest::TearDown();
    }
    Scene Now() { return TakeScene(*panel, *Draw3D); }
    // A view step as Start makes one after drawing: new texts in the fields, then recorded.
    void TypedStep(int i) {
        TViewTexts texts = Texts();
        texts.alfa = QString::number(i % 360);
        texts.beta = QString::number(i % 89);
        SetTexts(texts);
        gestures->Record(QStringLiteral("Start"));
    }
    // Undoes `count` steps and redoes them, each giving back its scene whole.
    void ExpectWalkBack(const std::vector<Scene>& scenes, std::size_t count) {
        ASSERT_GT(scenes.size(), count);
        const std::size_t last = scenes.size() - 1;
        // After each drawing's dialog the keys come back to the view window.
        const auto viewActive = [] {
            return QTest::qWaitFor([] { return QApplication::activeWindow() == Draw3D; });
        };
        for (std::size_t back = 1; back <= count; ++back) {
            ASSERT_TRUE(viewActive()) << "the keys are not the view window's after " << back;
            Key(Qt::Key_Z, Qt::ControlModifier);
            EXPECT_TRUE(Now() == scenes[last - back]) << "undone " << back << " steps";
        }
        for (std::size_t back = count; back-- > 0;) {
            ASSERT_TRUE(viewActive()) << "the keys are not the view window's";
            Key(Qt::Key_Y, Qt::ControlModifier);
            EXPECT_TRUE(Now() == scenes[last - back]) << "redone to " << back << " steps back";
        }
    }
};

// Each of 1,200 view steps of a scene of 10,000 boxes used to keep two copies of every box.
TEST_F(UndoMemoryTest, ViewStepsOfATenThousandBoxSceneHoldItsBoxesOnce) {
    panel->SetShapes(Block(10000));
    ClickStart();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == Draw3D; }))
        << "the keys are not the view window's after the first drawing";
    const std::size_t scene = SceneBytes(Now());
    ASSERT_GT(scene, 10000 * sizeof(SceneBox));
    EXPECT_LE(gestures->HistoryBytes(), scene + SceneBytes(Scene()) + kStepBytes);
    const std::size_t start = gestures->HistoryBytes();
    std::vector<Scene> scenes = {Now()};
    for (int i = 1; i <= 1200; ++i) {
        // A turn by the arrow key now and then, the step a gesture makes; the rest typed.
        if (i % 60 == 0) {
            ASSERT_TRUE(SendKey(Qt::Key_Left));
            // As between a user's keys, the event loop runs: the keys come back to the view.
            ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == Draw3D; }))
                << "after the turn of step " << i;
        } else
            TypedStep(i);
        scenes.push_back(Now());
    }
    EXPECT_EQ(gestures->Steps().count(), 1201);
    EXPECT_LE(gestures->HistoryBytes() - start, 1200 * kStepBytes)
        << "one scene alone holds " << scene;
    ExpectWalkBack(scenes, 15);
}

// A step that changes one box of 10,000 keeps that box and the list of them, not the others.
TEST_F(UndoMemoryTest, StepsThatChangeOneBoxShareTheOthers) {
    panel->SetShapes(Block(10000));
    ClickStart();
    const std::size_t start = gestures->HistoryBytes();
    std::vector<Scene> scenes = {Now()};
    for (int i = 1; i <= 20; ++i) {
        Scene changed = Now();
        changed.boxes[static_cast<std::size_t>(i * 397)].color = QColor(0, i, 0);
        PutScene(*panel, *Draw3D, changed);
        gestures->Record(QStringLiteral("Box Colour"));
        scenes.push_back(Now());
    }
    // The list of 10,000 pointers, one box and the step itself.
    Scene oneBox;
    oneBox.boxes = Block(1).boxes;
    const std::size_t perStep =
        SceneBytes(oneBox) + 10000 * sizeof(std::shared_ptr<SceneBox>) + kStepBytes;
    EXPECT_LE(gestures->HistoryBytes() - start, 20 * perStep);
    ExpectWalkBack(scenes, 3);
}

// Beyond its limit the history drops its oldest steps first and keeps the newest, which undo
// and redo still walk through exactly; the steps that redo walks to stay whatever the limit.
TEST_F(UndoMemoryTest, TheOldestStepsGoFirstBeyondTheLimit) {
    std::vector<Scene> scenes = {Now()};
    for (int i = 1; i <= 10; ++i) {
        TypedStep(i);
        scenes.push_back(Now());
    }
    // Room for about a hundred steps such as these.
    const std::size_t kLimit = gestures->HistoryBytes() * 10;
    gestures->SetHistoryLimit(kLimit);
    for (int i = 11; i <= 1000; ++i) {
        TypedStep(i);
        scenes.push_back(Now());
        ASSERT_LE(gestures->HistoryBytes(), kLimit) << "after step " << i;
    }
    const int kept = gestures->Steps().count();
    EXPECT_GE(kept, 50);
    EXPECT_LT(kept, 1000);
    EXPECT_EQ(gestures->Steps().index(), kept);
    // Undo walks back through the newest steps, and no further than the oldest kept.
    for (int back = 1; back <= kept; ++back) {
        Key(Qt::Key_Z, Qt::ControlModifier);
        ASSERT_TRUE(Now() == scenes[scenes.size() - 1 - static_cast<std::size_t>(back)])
            << back << " steps back";
    }
    EXPECT_FALSE(gestures->UndoAction()->isEnabled());
    const Scene oldest = Now();
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(Now() == oldest);

    // Half the steps redone, then a lower limit: the steps still to redo stay, and the older
    // ones go first.
    for (int i = 0; i < kept / 2; ++i)
        Key(Qt::Key_Y, Qt::ControlModifier);
    const Scene middle = Now();
    gestures->SetHistoryLimit(kLimit / 8);
    EXPECT_TRUE(Now() == middle);
    EXPECT_EQ(gestures->Steps().count() - gestures->Steps().index(), kept - kept / 2);
    for (int i = kept / 2; i < kept; ++i)
        Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(Now() == scenes.back());
}

// Copies share their items until one changes; a change shows in that copy alone.
TEST(SharedListTest, CopiesShareTheirItemsAndChangeApart) {
    const SceneBoxes original = Block(5).boxes;
    SceneBoxes copy = original;
    EXPECT_EQ(copy.Storage(), original.Storage());
    copy.Edit(2).color = QColor(1, 2, 3);
    EXPECT_NE(copy.Storage(), original.Storage());
    EXPECT_NE(original[2].color, QColor(1, 2, 3));
    EXPECT_EQ(copy[2].color, QColor(1, 2, 3));
    for (std::size_t i : {0u, 1u, 3u, 4u})
        EXPECT_EQ(copy.Item(i), original.Item(i)) << i;
    EXPECT_NE(copy.Item(2), original.Item(2));
    EXPECT_FALSE(copy == original);

    // Inserting, erasing and appending change the copy's list alone.
    copy.insert(copy.begin() + 1, original[4]);
    copy.erase(copy.begin() + 3);
    copy.push_back(original[0]);
    ASSERT_EQ(copy.size(), 6u);
    const std::vector<SceneBox> expected = {original[0], original[4], original[1],
                                            original[3], original[4], original[0]};
    EXPECT_EQ(copy.ToVector(), expected);
    EXPECT_EQ(original.size(), 5u);

    // Equal lists made apart come to share their storage.
    SceneBoxes apart(original.begin(), original.end());
    EXPECT_TRUE(apart == original);
    EXPECT_NE(apart.Storage(), original.Storage());
    apart.ShareWith(original);
    EXPECT_EQ(apart.Storage(), original.Storage());

    // Filled with copies of one of its own items, which goes with the old items.
    SceneBoxes refilled = original;
    refilled.assign(3, refilled.Edit(4));
    ASSERT_EQ(refilled.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(refilled[i], original[4]) << i;
}

} // namespace
