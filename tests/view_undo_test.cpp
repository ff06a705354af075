// Undo and redo of the view's changes: whole gestures as steps, texts and pictures restored
// exactly, and the panel's fields keeping their own undo of typing.
#include <QAction>

#include "gesture_fixture.h"

namespace {

struct ViewState {
    TViewTexts texts;
    QByteArray picture;
};

class UndoTest : public GestureTest {
protected:
    ViewState State() { return {Texts(), Picture()}; }
    void ExpectState(const ViewState& expected, const std::string& when) {
        EXPECT_EQ(Texts(), expected.texts) << when;
        EXPECT_TRUE(Picture() == expected.picture) << when << ": another picture";
    }
    int Steps() { return gestures->Steps().count(); }
};

TEST_F(UndoTest, UndoAndRedoWalkThroughEveryStepRestoringTextsAndPictures) {
    ClickStart();
    std::vector<ViewState> states = {State()};
    const std::vector<std::function<void()>> gestureList = {
        [&] {
            Drag({250, 250}, {280, 230});
        },
        [&] {
            Wheel({100, 400}, 120);
        },
        [&] { Key(Qt::Key_Left); },
        [&] {
            Wheel({300, 300}, -240, Qt::ControlModifier);
        },
        [&] { Key(Qt::Key_PageDown); },
        [&] { Key(Qt::Key_Minus); },
        [&] {
            Drag({400, 100}, {120, 350}, 7);
        },
        [&] { Key(Qt::Key_Home); },
    };
    for (const auto& gesture : gestureList) {
        gesture();
        states.push_back(State());
        EXPECT_EQ(Steps(), static_cast<int>(states.size()) - 1);
    }
    for (std::size_t i = states.size() - 1; i > 0; --i) {
        Key(Qt::Key_Z, Qt::ControlModifier);
        ExpectState(states[i - 1], "undo back to state " + std::to_string(i - 1));
    }
    EXPECT_FALSE(gestures->UndoAction()->isEnabled());
    for (std::size_t i = 1; i < states.size(); ++i) {
        if (i % 2)
            Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        else
            Key(Qt::Key_Y, Qt::ControlModifier);
        ExpectState(states[i], "redo to state " + std::to_string(i));
    }
    EXPECT_FALSE(gestures->RedoAction()->isEnabled());
}

TEST_F(UndoTest, AWholeDragIsOneStepAndADragBackToItsStartIsNone) {
    Press({250, 250});
    MoveTo({290, 250});
    MoveTo({250, 250});
    Release({250, 250});
    EXPECT_EQ(Texts(), startUp);
    EXPECT_EQ(Steps(), 0);

    Drag({250, 250}, {200, 300}, 10);
    EXPECT_EQ(Steps(), 1);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Texts(), startUp);
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(panel->EditAlfa->text(), "45");
    EXPECT_EQ(panel->EditBeta->text(), "55");
}

TEST_F(UndoTest, WheelNotchesWithinHalfASecondAreOneStep) {
    for (int n = 0; n < 3; ++n)
        Wheel({250, 250}, 120);
    const TViewTexts zoomed = Texts();
    EXPECT_EQ(Steps(), 1);
    // Moving the eye is another kind of step, even straight after.
    Wheel({250, 250}, 120, Qt::ControlModifier);
    Wheel({250, 250}, 120, Qt::ControlModifier);
    EXPECT_EQ(Steps(), 2);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Texts(), zoomed);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Texts(), startUp);

    Wheel({250, 250}, 120);
    QTest::qWait(600);
    Wheel({250, 250}, 120);
    EXPECT_EQ(Steps(), 2);
}

TEST_F(UndoTest, AHeldKeyIsOneStep) {
    EXPECT_TRUE(SendKey(Qt::Key_Left));
    for (int n = 0; n < 3; ++n)
        EXPECT_TRUE(SendKey(Qt::Key_Left, {}, true));
    EXPECT_EQ(panel->EditAlfa->text(), "40");
    EXPECT_EQ(Steps(), 1);
    EXPECT_TRUE(SendKey(Qt::Key_Left)); // pressed again
    EXPECT_EQ(Steps(), 2);
    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Texts(), startUp);
}

TEST_F(UndoTest, CtrlZInAFieldUndoesTheTypingThere) {
    Drag({250, 250}, {270, 250});
    const TViewTexts dragged = Texts();
    Activate(panel);
    Type(panel->EditD, "12");
    QTest::keyClick(panel->EditD, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(panel->EditD->text(), "9");
    EXPECT_EQ(Texts(), dragged);
    QTest::keyClick(panel->EditD, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(panel->EditD->text(), "12");
    EXPECT_EQ(panel->EditAlfa->text(), dragged.alfa);
    EXPECT_EQ(gestures->Steps().index(), 1);
}

// Undo in the middle of a drag takes the drag as it stands, pending move included, as one step.
TEST_F(UndoTest, UndoDuringADragEndsTheDragFirst) {
    Press({200, 200});
    MoveTo({240, 200});
    MoveTo({260, 200}, false);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Texts(), startUp);
    EXPECT_EQ(PictureWidget()->cursor().shape(), Qt::OpenHandCursor);
    MoveTo({300, 300});
    Release({300, 300});
    EXPECT_EQ(Texts(), startUp);
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(panel->EditAlfa->text(), "-10");
    EXPECT_EQ(panel->EditBeta->text(), "30");
}

TEST_F(UndoTest, TheActionsFollowTheStepsAndBelongToTheViewWindow) {
    QAction* undo = gestures->UndoAction();
    QAction* redo = gestures->RedoAction();
    EXPECT_TRUE(Draw3D->actions().contains(undo));
    EXPECT_TRUE(Draw3D->actions().contains(redo));
    EXPECT_EQ(undo->shortcuts(), QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Z"))});
    EXPECT_EQ(redo->shortcuts(), (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Shift+Z")),
                                                      QKeySequence(QStringLiteral("Ctrl+Y"))}));
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());

    Wheel({250, 250}, 120);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text(), "&Undo Zoom");
    undo->trigger();
    EXPECT_EQ(Texts(), startUp);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_TRUE(redo->isEnabled());
    EXPECT_EQ(redo->text(), "&Redo Zoom");
    redo->trigger();
    EXPECT_EQ(panel->EditX1->text(), "-2.9");
}

// A view typed into the panel and drawn with Return is a step between the gestures' steps, and
// undo and redo walk through all of them; each picture is what Start draws for its texts.
TEST_F(UndoTest, TypedViewsDrawnByStartAreStepsOfTheirOwn) {
    ClickStart();
    Drag({250, 250}, {290, 250}); // Horizont. Angle 20 becomes 0
    ASSERT_EQ(panel->EditAlfa->text(), "0");
    Activate(panel);
    Type(panel->EditBeta, "10");
    QTest::keyClick(panel->EditBeta, Qt::Key_Return);
    ActivateView();

    const struct {
        Qt::Key key;
        const char *alfa, *beta;
    } walk[] = {
        {Qt::Key_Z, "0", "30"},
        {Qt::Key_Z, "20", "30"},
        {Qt::Key_Y, "0", "30"},
        {Qt::Key_Y, "0", "10"},
    };
    for (const auto& step : walk) {
        SCOPED_TRACE(testing::Message() << step.alfa << "/" << step.beta);
        Key(step.key, Qt::ControlModifier);
        EXPECT_EQ(panel->EditAlfa->text(), step.alfa);
        EXPECT_EQ(panel->EditBeta->text(), step.beta);
        const QByteArray shown = Picture();
        ClickStart();
        EXPECT_TRUE(Picture() == shown) << "the picture is not what Start draws";
    }
    EXPECT_FALSE(gestures->RedoAction()->isEnabled());
}

// The step holds every text of the panel, the box's too; a Start that draws what was drawn
// before, or that draws nothing, adds no step.
TEST_F(UndoTest, AStepHoldsTheBoxAndOnlyNewDrawingsAreSteps) {
    ClickStart();
    ClickStart();
    EXPECT_EQ(Steps(), 0);
    const QByteArray cube = Picture();
    Type(panel->EditBc3, "4");
    ClickStart();
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(gestures->UndoAction()->text(), "&Undo Start");
    Type(panel->EditAlfa, "abc");
    CaptureErrorBox([&] { ClickStart(); });
    EXPECT_EQ(Steps(), 1);

    Type(panel->EditAlfa, "20");
    ActivateView();
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(panel->EditBc3->text(), "2.5");
    EXPECT_TRUE(Picture() == cube);
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(panel->EditBc3->text(), "4");
}

// A field that the program writes, or that the user has left, shows its text from the first
// character: the sign and the leading digits, not the tail.
TEST_F(UndoTest, FieldsShowTheirTextsFromTheFirstCharacter) {
    Wheel({250, 250}, 120, Qt::ControlModifier);
    Wheel({40, 300}, 120);
    for (QLineEdit* field : {panel->EditD, panel->EditX1, panel->EditX2, panel->EditY1}) {
        SCOPED_TRACE(field->objectName().toStdString());
        EXPECT_EQ(field->cursorPosition(), 0);
    }
    EXPECT_EQ(panel->EditD->text(), "8.18182");
    Activate(panel);
    Type(panel->EditAlfa, "-123.456789012345");
    QTest::keyClick(panel->EditAlfa, Qt::Key_Tab);
    EXPECT_EQ(panel->EditAlfa->cursorPosition(), 0);
    // Undo writes the texts back exactly, shown from their start too.
    ActivateView();
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(panel->EditX1->text(), "-4");
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(panel->EditX1->cursorPosition(), 0);
}

} // namespace
