// A gesture that meets a text the panel refuses, or a fault, shows one error box and ends; the
// fields keep what the failed step wrote, and undo goes back to the last view that drew.
#include "gesture_fixture.h"

namespace {

class GestureErrorTest : public GestureTest {
protected:
    int Steps() { return gestures->Steps().count(); }

    // Closes every box the action brings; then the view window is active again, as it is once
    // a box has gone.
    QStringList Boxes(const std::function<void()>& action) {
        const QStringList boxes = CloseEveryErrorBox(action);
        ActivateView();
        return boxes;
    }

    // Start with the same texts gives the same box and leaves the same picture: the panel and
    // the picture agree with what the fields say.
    void ExpectStartAgrees(const QString& message) {
        const TViewTexts texts = Texts();
        const QByteArray picture = Picture();
        EXPECT_EQ(Boxes([&] { ClickStart(); }), QStringList{message});
        EXPECT_EQ(Texts(), texts);
        EXPECT_TRUE(Picture() == picture);
    }
};

struct Trouble {
    const char* name;
    QLineEdit* TControl_Panel::*field;
    const char* text;
    const char* message;
};

struct Gesture {
    const char* name;
    std::function<void(GestureTest&)> perform;
};

TEST_F(GestureErrorTest, EveryGestureMeetingARefusedTextOrAFaultShowsOneBox) {
    const Trouble troubles[] = {
        {"refused vertex", &TControl_Panel::EditA1, "?", "A x: \"?\" is not a number."},
        {"empty world window", &TControl_Panel::EditX1, "7", "Floating point division by zero."},
    };
    struct Access : GestureTest {
        using GestureTest::MoveTo;
        using GestureTest::Press;
        using GestureTest::Release;
        using GestureTest::SendKey;
        using GestureTest::Wheel;
    };
    const auto as = [](GestureTest& t) -> Access& { return static_cast<Access&>(t); };
    const Gesture gestureList[] = {
        {"drag",
         [&](GestureTest& t) {
             as(t).Press({250, 250});
             for (int i = 1; i <= 10; ++i)
                 as(t).MoveTo({250 + 5 * i, 250 + 3 * i});
             as(t).Release({300, 280});
         }},
        {"wheel",
         [&](GestureTest& t) {
             for (int i = 0; i < 5; ++i)
                 as(t).Wheel({200, 300}, 120);
         }},
        {"ctrl+wheel",
         [&](GestureTest& t) {
             for (int i = 0; i < 5; ++i)
                 as(t).Wheel({200, 300}, -120, Qt::ControlModifier);
         }},
        {"held arrow",
         [&](GestureTest& t) {
             as(t).SendKey(Qt::Key_Down);
             for (int i = 0; i < 5; ++i)
                 as(t).SendKey(Qt::Key_Down, {}, true);
         }},
        {"held minus",
         [&](GestureTest& t) {
             as(t).SendKey(Qt::Key_Minus);
             for (int i = 0; i < 5; ++i)
                 as(t).SendKey(Qt::Key_Minus, {}, true);
         }},
    };
    for (const Trouble& trouble : troubles)
        for (const Gesture& gesture : gestureList) {
            SCOPED_TRACE(std::string(gesture.name) + " with " + trouble.name);
            SetTexts(startUp);
            gestures->Steps().clear();
            QLineEdit* field = panel->*trouble.field;
            const QString good = field->text();
            field->setText(trouble.text);
            const TViewTexts before = Texts();

            EXPECT_EQ(Boxes([&] { gesture.perform(*this); }), QStringList{trouble.message});
            // The failed step's texts stay, as a step of their own.
            EXPECT_NE(Texts(), before);
            EXPECT_EQ(Steps(), 1);
            ExpectStartAgrees(trouble.message);

            field->setText(good);
        }
}

// When the text a gesture starts from is refused, Start's box names it and nothing changes.
TEST_F(GestureErrorTest, ARefusedTextTheGestureReadsIsNamedAndNothingChanges) {
    const Trouble troubles[] = {
        {"drag", &TControl_Panel::EditAlfa, "1,5", "Horizont. Angle: \"1,5\" is not a number."},
        {"arrow", &TControl_Panel::EditBeta, "", "Vertical angle: \"\" is not a number."},
        {"wheel", &TControl_Panel::EditX2, "x", "Scale x (right): \"x\" is not a number."},
        {"page down", &TControl_Panel::EditD, "nine", "Center Dist.: \"nine\" is not a number."},
        {"wheel", &TControl_Panel::EditY2, "junk", "Scale y (top): \"junk\" is not a number."},
        {"ctrl+wheel", &TControl_Panel::EditD, "1e400",
         "Floating point overflow.\nCenter Dist.: \"1e400\""},
    };
    ClickStart();
    const QByteArray picture = Picture();
    for (const Trouble& t : troubles) {
        SCOPED_TRACE(t.message);
        SetTexts(startUp);
        QLineEdit* field = panel->*t.field;
        field->setText(t.text);
        const TViewTexts before = Texts();
        const std::string gesture = t.name;
        const QStringList boxes = Boxes([&] {
            if (gesture == "drag")
                Drag({250, 250}, {300, 300});
            else if (gesture == "arrow")
                SendKey(Qt::Key_Up);
            else if (gesture == "wheel")
                Wheel({250, 250}, 120);
            else if (gesture == "page down")
                SendKey(Qt::Key_PageDown);
            else
                Wheel({250, 250}, 120, Qt::ControlModifier);
        });
        EXPECT_EQ(boxes, QStringList{t.message});
        EXPECT_EQ(Texts(), before);
        EXPECT_TRUE(Picture() == picture);
        EXPECT_EQ(Steps(), 0);
        // A refused field is handed back to the user, as Start does, where it can take the focus.
        if (field->isEnabled() &&
            QString::fromLatin1(t.message).contains(QLatin1String("not a number"))) {
            EXPECT_EQ(panel->focusWidget(), field);
        }
    }
}

// The failed step stands alone: one undo brings back the view of the last step that drew.
TEST_F(GestureErrorTest, OneUndoBringsBackTheLastViewThatDrew) {
    ClickStart();
    const QByteArray started = Picture();
    Wheel({250, 250}, 120);
    const TViewTexts drawnTexts = Texts();
    const QByteArray drawn = Picture();
    // A hundred notches more, within the same run: the box lies far beyond what a pixel can hold.
    const QStringList boxes = Boxes([&] { Wheel({250, 250}, 120 * 100); });
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], "Invalid floating point operation.");
    EXPECT_NE(Texts(), drawnTexts);
    ExpectStartAgrees(boxes[0]);
    EXPECT_EQ(Steps(), 2);

    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Texts(), drawnTexts);
    EXPECT_TRUE(Picture() == drawn);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Texts(), startUp);
    EXPECT_TRUE(Picture() == started);
}

TEST_F(GestureErrorTest, AFaultInTheGesturesOwnArithmeticShowsOneBoxAndChangesNothing) {
    const QStringList boxes = Boxes([&] {
        Wheel({0, 0}, -120 * 4000); // zoomed out past the range of double
        Wheel({0, 0}, -120);
    });
    EXPECT_EQ(boxes, QStringList{"Floating point overflow."});
    EXPECT_EQ(Texts(), startUp);
    EXPECT_EQ(Steps(), 0);
}

// Once the box has been seen the gesture is over: a held key's repeats, further moves of the
// drag and a wheel still spinning bring no more boxes; the next gesture is a gesture of its own.
TEST_F(GestureErrorTest, TheNextGestureAfterAFailureBringsItsOwnBox) {
    panel->EditD->setText(QStringLiteral("abc"));
    const QString message = QStringLiteral("Center Dist.: \"abc\" is not a number.");
    EXPECT_EQ(Boxes([&] {
                  SendKey(Qt::Key_Left);
                  SendKey(Qt::Key_Left, {}, true);
                  SendKey(Qt::Key_Left);
                  SendKey(Qt::Key_Left, {}, true);
              }),
              (QStringList{message, message}));
    EXPECT_EQ(Boxes([&] { Wheel({100, 100}, 120); }), QStringList{message});
    QTest::qWait(600);
    EXPECT_EQ(Boxes([&] { Wheel({100, 100}, 120); }), QStringList{message});

    // Mended, the panel and the gestures work as before.
    panel->EditD->setText(QStringLiteral("9"));
    EXPECT_TRUE(Boxes([&] { Drag({250, 250}, {260, 250}); }).isEmpty());
    ExpectStartChangesNothing("mended");
}

} // namespace
