#include <QFontMetrics>
#include <QLabel>
#include <QWindow>

#include "panel_fixture.h"
#include "worked_example.h"

namespace {

TEST_F(PanelTest, FieldsHaveTheirPlacesAndInitialTexts) {
    struct Field {
        const char* name;
        int left, top, width;
        const char* text;
    };
    const Field fields[] = {
        {"EditA1", 33, 33, 39, "0"},      {"EditA2", 78, 33, 40, "0"},
        {"EditA3", 124, 33, 39, "-2.5"},  {"EditB1", 33, 59, 39, "5"},
        {"EditB2", 78, 59, 40, "0"},      {"EditB3", 124, 59, 39, "-2.5"},
        {"EditC1", 33, 85, 39, "5"},      {"EditC2", 78, 85, 40, "5"},
        {"EditC3", 124, 85, 39, "-2.5"},  {"EditD1", 33, 111, 39, "0"},
        {"EditD2", 78, 111, 40, "5"},     {"EditD3", 124, 111, 39, "-2.5"},
        {"EditAc1", 202, 33, 39, "0"},    {"EditAc2", 247, 33, 40, "0"},
        {"EditAc3", 293, 33, 39, "2.5"},  {"EditBc1", 202, 59, 39, "5"},
        {"EditBc2", 247, 59, 40, "0"},    {"EditBc3", 293, 59, 39, "2.5"},
        {"EditCc1", 202, 85, 39, "5"},    {"EditCc2", 247, 85, 40, "5"},
        {"EditCc3", 293, 85, 39, "2.5"},  {"EditDc1", 202, 111, 39, "0"},
        {"EditDc2", 247, 111, 40, "5"},   {"EditDc3", 293, 111, 39, "2.5"},
        {"EditAlfa", 116, 158, 39, "20"}, {"EditBeta", 116, 184, 39, "30"},
        {"EditD", 116, 212, 39, "9"},     {"EditX1", 208, 163, 39, "-4"},
        {"EditX2", 254, 163, 39, "7"},    {"EditY1", 208, 189, 39, "-7"},
        {"EditY2", 254, 189, 39, "4"},
    };
    for (const Field& f : fields) {
        const auto* edit = panel->findChild<QLineEdit*>(f.name);
        ASSERT_NE(edit, nullptr) << f.name;
        EXPECT_EQ(edit->geometry(), QRect(f.left, f.top, f.width, 21)) << f.name;
        EXPECT_EQ(edit->text(), f.text) << f.name;
        EXPECT_EQ(edit->isEnabled(), std::string(f.name) != "EditY2") << f.name;
    }
    EXPECT_EQ(panel->Start_Button->geometry(), QRect(301, 163, 39, 20));
    EXPECT_EQ(panel->Start_Button->text(), "Start");
    EXPECT_EQ(panel->Exit_Button->geometry(), QRect(301, 189, 39, 20));
    EXPECT_EQ(panel->Exit_Button->text(), "Exit");
}

// The labels' texts and every field's text stay whole inside their fixed boxes.
TEST_F(PanelTest, EveryLabelAndInitialTextFitsItsBox) {
    const auto labels = panel->findChildren<QLabel*>();
    EXPECT_EQ(labels.size(), 16);
    for (const QLabel* label : labels) {
        const QFontMetrics metrics(label->font());
        EXPECT_LE(metrics.horizontalAdvance(label->text()), label->width())
            << label->text().toStdString();
        EXPECT_LE(metrics.height(), label->height()) << label->text().toStdString();
        EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);
    }
    for (const QLineEdit* edit : panel->findChildren<QLineEdit*>()) {
        const QFontMetrics metrics(edit->font());
        // A frame and a margin of a few pixels on each side.
        EXPECT_LE(metrics.horizontalAdvance(edit->text()), edit->width() - 8)
            << edit->objectName().toStdString();
    }
}

TEST_F(PanelTest, TabVisitsTheEnabledFieldsAndButtonsInTabOrder) {
    const char* expected[] = {
        "Start_Button", "EditA1",   "EditA2",   "EditA3",  "EditB1",      "EditB2",  "EditB3",
        "EditC1",       "EditC2",   "EditC3",   "EditD1",  "EditD2",      "EditD3",  "EditAc1",
        "EditAc2",      "EditAc3",  "EditBc1",  "EditBc2", "EditBc3",     "EditCc1", "EditCc2",
        "EditCc3",      "EditDc1",  "EditDc2",  "EditDc3", "EditX1",      "EditX2",  "EditY1",
        "Exit_Button",  "EditAlfa", "EditBeta", "EditD",   "Start_Button"};
    panel->Start_Button->setFocus(Qt::TabFocusReason);
    for (const char* name : expected) {
        ASSERT_EQ(QApplication::focusWidget()->objectName(), name);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
}

TEST_F(PanelTest, StartDrawsTheWorkedBoxAndTheSamePictureTwice) {
    ClickStart();
    for (const EdgePixels& edge : kWorkedBox)
        for (const Pixel p : {edge.first, edge.eleventh, edge.last})
            EXPECT_TRUE(IsRed(p.x, p.y)) << p.x << ", " << p.y;
    EXPECT_TRUE(OnlyWhiteAndRed());
    const QByteArray first = Picture();
    ClickStart();
    EXPECT_EQ(Picture(), first);
    // Blanks around a number are ignored: the same picture again.
    Type(panel->EditD, " 9 ");
    ClickStart();
    EXPECT_EQ(Picture(), first);
}

TEST_F(PanelTest, LeavingAWorldWindowFieldDerivesTheTopEdge) {
    panel->EditY2->setText("junk");
    panel->EditX1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(panel->EditX1, Qt::Key_Tab);
    EXPECT_EQ(panel->EditY2->text(), "4.00");

    // Leaving by a click on another field.
    Type(panel->EditX1, "0");
    QTest::mouseClick(panel->EditAlfa, Qt::LeftButton);
    EXPECT_EQ(panel->EditY2->text(), "0.00");

    Type(panel->EditX2, "0.125");
    Type(panel->EditY1, "0");
    QTest::keyClick(panel->EditY1, Qt::Key_Tab);
    EXPECT_EQ(panel->EditY2->text(), "0.13");
    // Start draws with the text of the top edge, not the unrounded value.
    ClickStart();
    EXPECT_EQ(Draw3D->Y2, 0.13);
}

TEST_F(PanelTest, ClickingStartAfterAnEditDerivesTheTopEdgeFirst) {
    Type(panel->EditX2, "8");
    ClickStart();
    EXPECT_EQ(panel->EditY2->text(), "5.00");
    EXPECT_EQ(Draw3D->Y2, 5.0);
}

TEST_F(PanelTest, ActivatingAnotherWindowDoesNotDeriveTheTopEdge) {
    Type(panel->EditX2, "8");
    QApplication::setActiveWindow(Draw3D);
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->EditY2->text(), "4");
}

// The picture stays 500 x 500 whatever the window's size, so the window's client area must not
// bend the proportions: resizing used to stretch the next drawing.
TEST_F(PanelTest, TopEdgeFollowsThePictureNotTheResizedWindow) {
    Draw3D->resize(600, 500);
    QCoreApplication::processEvents();
    Type(panel->EditX1, "-4");
    QTest::keyClick(panel->EditX1, Qt::Key_Tab);
    EXPECT_EQ(panel->EditY2->text(), "4.00");
}

TEST_F(PanelTest, EqualLeftAndRightEdgesClearThePictureThenFault) {
    ClickStart();
    Type(panel->EditX1, "7");
    QTest::keyClick(panel->EditX1, Qt::Key_Tab);
    EXPECT_EQ(panel->EditY2->text(), "-7.00");
    const auto box = CaptureErrorBox([&] { ClickStart(); });
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, "Floating point division by zero.");
    EXPECT_TRUE(AllWhite());
}

// Whatever field overflows, the box's first line is the fault's text and the second names the
// field and its text.
TEST_F(PanelTest, AnOverflowingFieldIsNamedUnderTheFault) {
    const struct {
        QLineEdit* TControl_Panel::*field;
        const char* text;
        const char* named;
    } cases[] = {
        {&TControl_Panel::EditAlfa, "1e400", "Horizont. Angle: \"1e400\""},
        {&TControl_Panel::EditD, "-1e309", "Center Dist.: \"-1e309\""},
        {&TControl_Panel::EditX1, " 2e308 ", "Scale x (left): \" 2e308 \""},
        {&TControl_Panel::EditDc3, "1e4000", "D' z: \"1e4000\""},
    };
    ClickStart();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        QLineEdit* field = panel->*c.field;
        const QString good = field->text();
        field->setText(QString::fromLatin1(c.text));
        const auto box = CaptureErrorBox([&] { ClickStart(); });
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text, QStringLiteral("Floating point overflow.\n") + QLatin1String(c.named));
        field->setText(good);
    }
}

// Fields before the one that overflows are stored; it and the later ones keep their values, and
// the picture is not touched. The box names the field under the fault.
TEST_F(PanelTest, OverflowingFieldStopsStartBeforeThePictureIsCleared) {
    ClickStart();
    const QByteArray before = Picture();
    Type(panel->EditA1, "1");
    Type(panel->EditB2, "1e400");
    const auto box = CaptureErrorBox([&] { ClickStart(); });
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, "Floating point overflow.\nB y: \"1e400\"");
    EXPECT_EQ(Picture(), before);
    EXPECT_EQ(Box.vertex[0].x, 1.0);
    EXPECT_EQ(Box.vertex[1].x, 5.0);
    EXPECT_EQ(Box.vertex[1].y, 0.0);
}

// A text that is not a number used to draw silently with whatever digits it held; now Start
// stops at the field, names it, and hands it back to the user selected.
TEST_F(PanelTest, TextThatIsNotANumberIsRefusedAndHandedBack) {
    ClickStart();
    const QByteArray before = Picture();
    struct Case {
        QLineEdit* field;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {panel->EditAc3, "abc", "A' z: \"abc\" is not a number."},
        {panel->EditAlfa, "1,5", "Horizont. Angle: \"1,5\" is not a number."},
        {panel->EditD, "", "Center Dist.: \"\" is not a number."},
        {panel->EditB1, "  ", "B x: \"  \" is not a number."},
        {panel->EditC2, "-", "C y: \"-\" is not a number."},
        {panel->EditD3, "1.5e", "D z: \"1.5e\" is not a number."},
        {panel->EditY1, "1e5x", "Scale y (bottom): \"1e5x\" is not a number."},
        {panel->EditA1, "<b>5</b>", "A x: \"<b>5</b>\" is not a number."},
    };
    for (const Case& c : cases) {
        const QString good = c.field->text();
        Type(c.field, c.text);
        const auto box = CaptureErrorBox([&] { ClickStart(); });
        ASSERT_TRUE(box) << c.text;
        EXPECT_EQ(box->text, c.message);
        EXPECT_EQ(box->format, Qt::PlainText);
        EXPECT_EQ(Picture(), before) << c.text;
        EXPECT_EQ(panel->focusWidget(), c.field) << c.text;
        EXPECT_EQ(c.field->selectedText(), c.field->text()) << c.text;
        c.field->setText(good);
    }
    // The panel works as before.
    EXPECT_FALSE(CaptureErrorBox([&] { ClickStart(); }));
    EXPECT_EQ(Picture(), before);
}

TEST_F(PanelTest, RefusedWorldWindowFieldIsReportedOnceTheFocusHasMoved) {
    Type(panel->EditX1, "1,5");
    const auto box = CaptureErrorBox([&] { QTest::keyClick(panel->EditX1, Qt::Key_Tab); });
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, "Scale x (left): \"1,5\" is not a number.");
    EXPECT_EQ(box->focusWhenShown, panel->EditX2);
    EXPECT_EQ(panel->EditY2->text(), "4");
    // Back in the refused field, selected, and no second box from the move back.
    EXPECT_FALSE(CaptureErrorBox([] {}));
    EXPECT_EQ(panel->focusWidget(), panel->EditX1);
    EXPECT_EQ(panel->EditX1->selectedText(), "1,5");
}

TEST_F(PanelTest, ControlCharactersInAQuotedTextAreShownAsQuestionMarks) {
    Type(panel->EditD, "9");
    panel->EditD->setText(QString::fromUtf8("9\u202e1\u2028"));
    const auto box = CaptureErrorBox([&] { ClickStart(); });
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, "Center Dist.: \"9?1?\" is not a number.");
}

// A press on Start or Exit moves the focus out of a refused world-window field; the field's box
// used to pop up before the release, which it then took. Now the box waits for the release: a
// Start after the refused field is dropped whole, as is a click let go beside the button, and the
// box comes once. (Exit, which ends the process, is in the program's tests.)
TEST_F(PanelTest, FieldsBoxWaitsForTheReleaseOfAButtonPressedFromARefusedField) {
    struct Case {
        const char* what;
        QPushButton* TControl_Panel::*button;
        bool slow;        // held for a moment, as a hand clicks
        bool releaseOnIt; // false: the pointer slides off the button before the release
    };
    const Case cases[] = {
        {"slow Start", &TControl_Panel::Start_Button, true, true},
        {"instant Start", &TControl_Panel::Start_Button, false, true},
        {"Start let go beside it", &TControl_Panel::Start_Button, true, false},
        {"Exit let go beside it", &TControl_Panel::Exit_Button, true, false},
    };
    ClickStart();
    const QByteArray before = Picture();
    QWindow* const window = panel->windowHandle();
    ASSERT_NE(window, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read by a Start that ran, which would store it before it reached the refused field.
        Type(panel->EditA1, "1");
        Type(panel->EditX1, "abc");
        const QRect button = (panel->*c.button)->geometry();
        const QPoint on = button.center();
        const QPoint beside(button.right() + 15, on.y()); // no control there
        std::optional<ErrorBoxSeen> box;
        if (c.slow) {
            EXPECT_FALSE(CaptureErrorBox([&] {
                QTest::mousePress(window, Qt::LeftButton, {}, on);
            })) << "a box while the button was held";
            const QPoint release = c.releaseOnIt ? on : beside;
            QTest::mouseMove(window, release);
            box =
                CaptureErrorBox([&] { QTest::mouseRelease(window, Qt::LeftButton, {}, release); });
        } else {
            box = CaptureErrorBox([&] { QTest::mouseClick(window, Qt::LeftButton, {}, on); });
        }
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text, "Scale x (left): \"abc\" is not a number.");
        EXPECT_EQ(panel->focusWidget(), panel->EditX1);
        EXPECT_EQ(panel->EditX1->selectedText(), "abc");
        EXPECT_FALSE(CaptureErrorBox([] {})) << "a second box";
        EXPECT_TRUE(Draw3D->isVisible()) << "Exit ran";
        EXPECT_EQ(Box.vertex[0].x, 0.0) << "Start ran";
        EXPECT_EQ(Picture(), before);
        panel->EditA1->setText("0");
        panel->EditX1->setText("-4");
    }
}

} // namespace
