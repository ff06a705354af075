// Return in a field of the panel runs Start as a click on it does.
#include "gesture_fixture.h"

namespace {

class ReturnKeyTest : public PanelTest {
protected:
    // Focus is given with the mouse's reason, on which a QLineEdit does not select its text as it
    // does for Tab; the key is then sent straight to the field.
    void PressReturn(QLineEdit* field, Qt::Key key = Qt::Key_Return) {
        field->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(field, key);
    }

    // The search goes through nested children too. Disabled fields are left out, since they take
    // no key presses.
    std::vector<QLineEdit*> EnabledFields() {
        std::vector<QLineEdit*> fields;
        for (QLineEdit* field : panel->findChildren<QLineEdit*>())
            if (field->isEnabled())
                fields.push_back(field);
        return fields;
    }
};

TEST_F(ReturnKeyTest, ReturnOrEnterInAnyFieldDrawsWhatStartDraws) {
    ClickStart();
    const QByteArray started = Picture();
    const std::vector<QLineEdit*> fields = EnabledFields();
    // The fixed count keeps the loop below from passing merely because the search found too few
    // fields.
    ASSERT_EQ(fields.size(), 30u);
    for (QLineEdit* field : fields)
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            // Without this wipe the picture of the last Start would still match, and a Return that
            // drew nothing would pass.
            Draw3D->ClearImage(255, 255, 255);
            PressReturn(field, key); // a box would be reported by the fixture's watch
            EXPECT_TRUE(Picture() == started) << field->objectName().toStdString();
            EXPECT_EQ(panel->focusWidget(), field);
        }
}

TEST_F(ReturnKeyTest, ReturnDrawsTheTextsJustTyped) {
    Type(panel->EditAlfa, "35");
    Type(panel->EditD, "12");
    PressReturn(panel->EditD);
    // Taken before the click, which draws again: both pictures must come from the same typed
    // texts.
    const QByteArray typed = Picture();
    EXPECT_EQ(Draw3D->Distance, 12.0);
    ClickStart();
    EXPECT_TRUE(Picture() == typed);
}

// Return in a world-window field stands for leaving it: the top edge is derived before Start.
TEST_F(ReturnKeyTest, ReturnInAWorldWindowFieldDerivesTheTopEdgeFirst) {
    struct Case {
        QLineEdit* field;
        const char* text;
        const char* top;
    };
    // The cases build on each other, so their order matters. From the start-up edges -4, 7 and -7
    // the top becomes -7 + (8 - -4) = 5, then -7 + (8 - -5) = 6, then -6 + 13 = 7.
    const Case cases[] = {
        {panel->EditX2, "8", "5.00"},
        {panel->EditX1, "-5", "6.00"},
        {panel->EditY1, "-6", "7.00"},
    };
    for (const Case& c : cases) {
        Type(c.field, c.text);
        PressReturn(c.field);
        EXPECT_EQ(panel->EditY2->text(), c.top) << c.text;
        EXPECT_EQ(Draw3D->Y2, platform::TextToNumber(c.top)) << c.text;
    }
}

// A refused text shows its one box, hands the field back and leaves the picture alone.
TEST_F(ReturnKeyTest, ReturnOnARefusedTextShowsOneBoxAndHandsTheFieldBack) {
    struct Case {
        QLineEdit* field;
        const char* message;
    };
    const Case cases[] = {
        {panel->EditX1, "Scale x (left): \"1,5\" is not a number."},
        {panel->EditY1, "Scale y (bottom): \"1,5\" is not a number."},
        {panel->EditBeta, "Vertical angle: \"1,5\" is not a number."},
        {panel->EditCc2, "C' y: \"1,5\" is not a number."},
    };
    ClickStart();
    const QByteArray before = Picture();
    for (const Case& c : cases) {
        // Put back at the end of the turn; otherwise the next Return would meet two refused texts.
        const QString good = c.field->text();
        Type(c.field, "1,5");
        const QString top = panel->EditY2->text();
        const QStringList boxes =
            CloseEveryErrorBox([&] { QTest::keyClick(c.field, Qt::Key_Return); });
        EXPECT_EQ(boxes, QStringList{c.message});
        EXPECT_EQ(panel->EditY2->text(), top) << c.message;
        EXPECT_TRUE(Picture() == before) << c.message;
        EXPECT_EQ(panel->focusWidget(), c.field) << c.message;
        // The refused text comes back selected, so typing replaces it.
        EXPECT_EQ(c.field->selectedText(), "1,5") << c.message;
        c.field->setText(good);
    }
}

} // namespace
