// Dragging, the wheel and the keys on the view window: the texts they write, and a picture that
// is always what Start gives for those texts.
#include <QRegularExpression>

#include "gesture_fixture.h"
#include "scene_shapes.h"

namespace {

// World x at a picture column and world y at a picture row, as the texts place the picture.
double WorldXAt(const TViewTexts& t, double column) {
    return NumberIn(t.x1) + column * (NumberIn(t.x2) - NumberIn(t.x1)) / 500;
}
double WorldYAt(const TViewTexts& t, double row) {
    return NumberIn(t.y2) - row * (NumberIn(t.y2) - NumberIn(t.y1)) / 500;
}

// A new number's text has at most six significant digits, written as briefly as they allow, so
// that a field shows it whole; the top edge keeps two decimals.
void ExpectTextsInTheirForms(const TViewTexts& t) {
    for (const QString& text : {t.alfa, t.beta, t.distance, t.x1, t.x2, t.y1})
        EXPECT_EQ(SixDigits(NumberIn(text)), text);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^-?\\d+\\.\\d\\d$")).match(t.y2).hasMatch())
        << t.y2.toStdString();
}

TEST_F(GestureTest, DragTurnsTheBoxHalfADegreePerPixelFromTheTextsAtThePress) {
    struct Case {
        const char *alfa, *beta;
        QPoint from, to;
        int moves;
        const char *turnedAlfa, *turnedBeta;
    };
    const Case cases[] = {
        {"20", "30", {250, 250}, {310, 250}, 4, "-10", "30"}, // right lowers the horizontal
        {"20", "30", {250, 250}, {190, 250}, 4, "50", "30"},
        {"20", "30", {250, 250}, {250, 290}, 4, "20", "50"}, // down raises the vertical
        {"20", "30", {250, 250}, {250, 210}, 4, "20", "10"},
        {"20", "30", {100, 100}, {115, 125}, 5, "12.5", "42.5"},
        {"20", "30", {250, 250}, {251, 251}, 1, "19.5", "30.5"},
        {"20", "30", {250, 50}, {250, 450}, 8, "20", "230"},   // over the top, not clamped
        {"20", "30", {250, 250}, {-50, 600}, 5, "170", "205"}, // out of the window and on
        {"-170", "-85", {10, 10}, {30, 30}, 2, "-180", "-75"},
        // Six digits; moves of one pixel each would round every step and end at "100".
        {"104.999949", "30", {200, 200}, {210, 200}, 10, "99.9999", "30"},
        {"0.123456789", "30", {200, 200}, {210, 200}, 10, "-4.87654", "30"},
        {"1e16", "30", {200, 200}, {210, 200}, 10, "1e+16", "30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.alfa << ", " << c.beta << " dragged from (" << c.from.x() << ", "
                     << c.from.y() << ") to (" << c.to.x() << ", " << c.to.y() << ")");
        TViewTexts expected = startUp;
        expected.alfa = c.alfa;
        expected.beta = c.beta;
        SetTexts(expected);
        Drag(c.from, c.to, c.moves);
        expected.alfa = c.turnedAlfa;
        expected.beta = c.turnedBeta;
        EXPECT_EQ(Texts(), expected);
        ExpectStartChangesNothing("drag");
    }
}

TEST_F(GestureTest, TheCursorIsAnOpenHandThatClosesWhileDragging) {
    EXPECT_EQ(PictureWidget()->cursor().shape(), Qt::OpenHandCursor);
    Press({200, 200});
    EXPECT_EQ(PictureWidget()->cursor().shape(), Qt::ClosedHandCursor);
    MoveTo({220, 200});
    EXPECT_EQ(PictureWidget()->cursor().shape(), Qt::ClosedHandCursor);
    Release({220, 200});
    EXPECT_EQ(PictureWidget()->cursor().shape(), Qt::OpenHandCursor);
}

// However many moves come between two passes of the event loop, the view is drawn once, at the
// latest point: the picture never lags behind and no work piles up.
TEST_F(GestureTest, MovesBetweenTwoPassesOfTheEventLoopDrawOnceAtTheLatestPoint) {
    int changes = 0;
    QObject::connect(panel->EditAlfa, &QLineEdit::textChanged, [&] { ++changes; });
    Press({100, 250});
    for (int x = 101; x <= 150; ++x)
        MoveTo({x, 250}, false);
    EXPECT_EQ(changes, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(panel->EditAlfa->text(), "-5");
    ExpectStartChangesNothing("coalesced moves");
    Release({150, 250});
    EXPECT_EQ(changes, 1);

    // The release draws its own point when the last move has not been drawn yet.
    Press({150, 250});
    MoveTo({160, 250}, false);
    Release({170, 250});
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(panel->EditAlfa->text(), "-15");
}

// A scene of a thousand boxes takes far longer to draw than moves take to come, and the moves
// still draw once per pass of the event loop, at the latest point, every box with them.
TEST_F(GestureTest, ADragOfAThousandBoxesStaysCoalesced) {
    SceneShapes shapes = panel->Shapes();
    SceneBox box = shapes.boxes[0];
    box.vertices = {};
    for (int b = 1; b < 1000; ++b) {
        // A row of cubes along y, 6 apart, each 5 wide as the start-up cube.
        for (int v = 0; v < 8; ++v) {
            const int corner = v % 4;
            box.vertices[static_cast<std::size_t>(v)] = {
                QString::number(corner == 1 || corner == 2 ? 5 : 0),
                QString::number(6 * b + (corner >= 2 ? 5 : 0)), v < 4 ? "-2.5" : "2.5"};
        }
        shapes.boxes.push_back(box);
    }
    panel->SetShapes(shapes);
    ClickStart();
    const QByteArray many = Picture();
    int changes = 0;
    QObject::connect(panel->EditAlfa, &QLineEdit::textChanged, [&] { ++changes; });
    Press({100, 250});
    for (int round = 1; round <= 3; ++round) {
        for (int x = 1; x <= 20; ++x)
            MoveTo({100 + 20 * (round - 1) + x, 250}, false);
        QCoreApplication::processEvents();
        EXPECT_EQ(changes, round);
        EXPECT_EQ(panel->EditAlfa->text(), QString::number(20 - 10 * round));
    }
    Release({160, 250});
    EXPECT_EQ(changes, 3);
    EXPECT_NE(Picture(), many);
    ExpectStartChangesNothing("coalesced moves of a thousand boxes");
}

TEST_F(GestureTest, AClickWithoutMovingChangesNothing) {
    ClickStart();
    const QByteArray picture = Picture();
    Drag({200, 200}, {200, 200}, 3);
    EXPECT_EQ(Texts(), startUp);
    EXPECT_TRUE(Picture() == picture);
    EXPECT_EQ(gestures->Steps().count(), 0);
}

TEST_F(GestureTest, WheelZoomsAboutThePointUnderThePointer) {
    const QPointF points[] = {{250, 250}, {0, 0}, {100, 400}, {499, 499}, {123.5, 77.25}};
    const int deltas[] = {120, -120, 360, 60, -30}; // whole notches and a touchpad's fractions
    for (const QPointF at : points)
        for (const int delta : deltas) {
            SCOPED_TRACE(testing::Message()
                         << "delta " << delta << " at (" << at.x() << ", " << at.y() << ")");
            SetTexts(startUp);
            const TViewTexts before = Texts();
            EXPECT_TRUE(Wheel(at, delta));
            const TViewTexts after = Texts();
            // Each edge's text lies within a millionth of the window's width of the edge.
            const double width = NumberIn(after.x2) - NumberIn(after.x1);
            EXPECT_NEAR(WorldXAt(after, at.x()), WorldXAt(before, at.x()), 2e-6 * width);
            // The panel rounds the derived top edge to two decimals, which can move the point up
            // or down by as much.
            EXPECT_NEAR(WorldYAt(after, at.y()), WorldYAt(before, at.y()), 0.005 + 2e-6 * width);
            const double factor = std::pow(1.25, delta / 120.0);
            EXPECT_NEAR(width * factor, 11, 2e-6 * 11);
            EXPECT_EQ(after.alfa, before.alfa);
            EXPECT_EQ(after.distance, before.distance);
            ExpectTextsInTheirForms(after);
            ExpectStartChangesNothing("wheel");
        }
}

// A system that scrolls "naturally" inverts the delta; the wheel turned away still zooms in.
TEST_F(GestureTest, OneNotchAwayFromTheUserZoomsInByAQuarter) {
    TViewTexts expected = startUp;
    expected.x1 = "-2.9";
    expected.x2 = "5.9";
    expected.y1 = "-5.9";
    expected.y2 = "2.90";
    for (const bool inverted : {false, true}) {
        SetTexts(startUp);
        EXPECT_TRUE(Wheel({250, 250}, inverted ? -120 : 120, {}, {7, 0}, inverted));
        EXPECT_EQ(Texts(), expected) << (inverted ? "inverted" : "as it comes");
    }
}

TEST_F(GestureTest, CtrlWheelMovesTheEyeByATenthPerNotch) {
    struct Case {
        int delta;
        const char* distance;
    };
    for (const Case c : {Case{120, "8.18182"}, Case{-240, "10.89"}, Case{60, "8.58116"}}) {
        SetTexts(startUp);
        EXPECT_TRUE(Wheel({300, 100}, c.delta, Qt::ControlModifier));
        TViewTexts expected = startUp;
        expected.distance = c.distance;
        EXPECT_EQ(Texts(), expected) << c.delta;
        ExpectStartChangesNothing("ctrl+wheel");
    }
}

TEST_F(GestureTest, KeysTurnZoomAboutTheCentreAndMoveTheEye) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString TViewTexts::*field;
        const char* text;
    };
    const Case cases[] = {
        {Qt::Key_Left, {}, &TViewTexts::alfa, "25"},
        {Qt::Key_Right, {}, &TViewTexts::alfa, "15"},
        {Qt::Key_Up, {}, &TViewTexts::beta, "25"},
        {Qt::Key_Down, {}, &TViewTexts::beta, "35"},
        {Qt::Key_Right, Qt::KeypadModifier, &TViewTexts::alfa, "15"},
        {Qt::Key_Plus, {}, &TViewTexts::x1, "-2.9"},
        {Qt::Key_Plus, Qt::ShiftModifier, &TViewTexts::x2, "5.9"},
        {Qt::Key_Plus, Qt::KeypadModifier, &TViewTexts::y1, "-5.9"},
        {Qt::Key_Equal, {}, &TViewTexts::y2, "2.90"},
        {Qt::Key_Minus, {}, &TViewTexts::x1, "-5.375"},
        {Qt::Key_Minus, Qt::KeypadModifier, &TViewTexts::x2, "8.375"},
        {Qt::Key_Minus, {}, &TViewTexts::y1, "-8.375"},
        {Qt::Key_PageUp, {}, &TViewTexts::distance, "8.18182"},
        {Qt::Key_PageDown, {}, &TViewTexts::distance, "9.9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "key " << std::hex << c.key << " with " << c.modifiers.toInt());
        SetTexts(startUp);
        EXPECT_TRUE(SendKey(c.key, c.modifiers));
        const TViewTexts after = Texts();
        EXPECT_EQ(after.*c.field, c.text);
        // Nothing else moves, but the other edges of a zoomed window.
        const bool zooms = c.field == &TViewTexts::x1 || c.field == &TViewTexts::x2 ||
                           c.field == &TViewTexts::y1 || c.field == &TViewTexts::y2;
        TViewTexts others = after;
        others.*c.field = startUp.*c.field;
        if (zooms) {
            others.x1 = startUp.x1;
            others.x2 = startUp.x2;
            others.y1 = startUp.y1;
            others.y2 = startUp.y2;
        }
        EXPECT_EQ(others, startUp);
        ExpectStartChangesNothing("key");
    }
}

TEST_F(GestureTest, HomeReturnsToTheStartUpView) {
    ClickStart();
    const QByteArray startPicture = Picture();
    // At start-up Home has nothing to do.
    EXPECT_TRUE(SendKey(Qt::Key_Home));
    EXPECT_EQ(Texts(), startUp);
    EXPECT_EQ(gestures->Steps().count(), 0);

    Drag({250, 250}, {300, 180});
    Wheel({100, 100}, 240);
    Wheel({100, 100}, -120, Qt::ControlModifier);
    SendKey(Qt::Key_Down);
    ASSERT_NE(Texts(), startUp);
    EXPECT_TRUE(SendKey(Qt::Key_Home));
    TViewTexts expected = startUp;
    expected.y2 = "4.00"; // derived, as leaving a world-window field derives it
    EXPECT_EQ(Texts(), expected);
    EXPECT_TRUE(Picture() == startPicture);
}

// Keys, buttons and wheels that are not the gestures' pass on to whoever else wants them.
TEST_F(GestureTest, InputOfOthersIsLeftAlone) {
    struct Key {
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    const Key keys[] = {
        {Qt::Key_1, {}},
        {Qt::Key_5, {}},
        {Qt::Key_S, {}},
        {Qt::Key_G, {}},
        {Qt::Key_O, Qt::ControlModifier},
        {Qt::Key_S, Qt::ControlModifier},
        {Qt::Key_C, Qt::ControlModifier},
        {Qt::Key_Left, Qt::ControlModifier},
        {Qt::Key_Up, Qt::ShiftModifier},
        {Qt::Key_Home, Qt::AltModifier},
        {Qt::Key_Plus, Qt::ControlModifier},
        {Qt::Key_Minus, Qt::ShiftModifier},
        {Qt::Key_PageUp, Qt::ControlModifier},
        {Qt::Key_Escape, {}},
        {Qt::Key_Return, {}},
    };
    for (const Key& k : keys)
        EXPECT_FALSE(SendKey(k.key, k.modifiers))
            << "key " << std::hex << k.key << " with " << k.modifiers.toInt();
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::ShiftModifier), Qt::KeyboardModifiers(Qt::AltModifier),
          Qt::ControlModifier | Qt::ShiftModifier})
        EXPECT_FALSE(Wheel({250, 250}, 120, modifiers)) << modifiers.toInt();
    EXPECT_FALSE(Wheel({250, 250}, 0, {}, {120, 0})); // sideways

    QTest::mousePress(PictureWidget(), Qt::RightButton, {}, {200, 200});
    QTest::mouseRelease(PictureWidget(), Qt::RightButton, {}, {260, 260});
    QTest::mousePress(PictureWidget(), Qt::LeftButton, Qt::ControlModifier, {200, 200});
    QTest::mouseMove(PictureWidget(), {260, 260});
    QCoreApplication::processEvents();
    QTest::mouseRelease(PictureWidget(), Qt::LeftButton, Qt::ControlModifier, {260, 260});

    EXPECT_EQ(Texts(), startUp);
    EXPECT_EQ(gestures->Steps().count(), 0);
}

} // namespace
