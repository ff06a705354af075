#pragma once
// The program's windows with the gestures attached, the view window active, and helpers that
// drag, turn the wheel and press keys on it as a user does.

#include <QKeyEvent>
#include <QWheelEvent>
#include <ostream>

#include "number_text.h"
#include "panel_fixture.h"
#include "view_gestures.h"
#include "view_texts.h"

inline void PrintTo(const TViewTexts& t, std::ostream* out) {
    *out << "{alfa " << t.alfa.toStdString() << ", beta " << t.beta.toStdString() << ", distance "
         << t.distance.toStdString() << ", x " << t.x1.toStdString() << " " << t.x2.toStdString()
         << ", y " << t.y1.toStdString() << " " << t.y2.toStdString() << "}";
}

// Runs the action and closes every error box that shows meanwhile or a moment after; returns
// their texts in order.
inline QStringList CloseEveryErrorBox(const std::function<void()>& action) {
    gCapturingErrorBox = true;
    QStringList seen;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        seen << box->text();
        box->button(QMessageBox::Ok)->click();
    });
    poll.start();
    action();
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 100)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    gCapturingErrorBox = false;
    return seen;
}

class GestureTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        startUp = Texts();
        gestures = TViewGestures::Attach(*panel, *Draw3D);
        ActivateView();
    }
    void TearDown() override {
        // QTest remembers the buttons it pressed; a test that failed half way leaves none down.
        if (buttonDown_)
            QTest::mouseRelease(Draw3D->Image, Qt::LeftButton, {}, lastAt_);
        PanelTest::TearDown();
    }

    // Makes the window the active one, as a click on it would.
    static void Activate(QWidget* window) {
        QApplication::setActiveWindow(window);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    void ActivateView() { Activate(Draw3D); }

    QWidget* PictureWidget() { return Draw3D->Image; }
    TViewTexts Texts() { return ReadViewTexts(*panel); }
    void SetTexts(const TViewTexts& texts) { WriteViewTexts(*panel, texts); }

    void Press(QPoint at) {
        QTest::mousePress(PictureWidget(), Qt::LeftButton, {}, at);
        buttonDown_ = true;
        lastAt_ = at;
    }
    // A move with the button down; the event loop runs afterwards unless told not to.
    void MoveTo(QPoint at, bool runEventLoop = true) {
        QTest::mouseMove(PictureWidget(), at);
        lastAt_ = at;
        if (runEventLoop)
            QCoreApplication::processEvents();
    }
    void Release(QPoint at) {
        QTest::mouseRelease(PictureWidget(), Qt::LeftButton, {}, at);
        buttonDown_ = false;
        lastAt_ = at;
        QCoreApplication::processEvents();
    }
    // Presses at `from`, moves to `to` in equal moves, letting the event loop run after each,
    // and releases there.
    void Drag(QPoint from, QPoint to, int moves = 4) {
        Press(from);
        for (int i = 1; i <= moves; ++i)
            MoveTo(from + (to - from) * i / moves);
        Release(to);
    }

    // Turns the wheel over a picture point by an angle delta (120 a notch, positive away from
    // the user unless the system inverts it), maybe also sideways; returns whether the event was
    // taken.
    bool Wheel(QPointF at, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               QPoint sideways = {}, bool inverted = false) {
        QWheelEvent event(at, PictureWidget()->mapToGlobal(at), QPoint(),
                          QPoint(sideways.x(), delta), Qt::NoButton, modifiers, Qt::NoScrollPhase,
                          inverted);
        QApplication::sendEvent(PictureWidget(), &event);
        return event.isAccepted();
    }

    // A key pressed on the view window, also as the repeat of a held key; returns whether the
    // event was taken.
    bool SendKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                 bool autoRepeat = false) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, QString(), autoRepeat);
        QApplication::sendEvent(Draw3D, &event);
        return event.isAccepted();
    }
    // A key typed on the view window with its shortcuts in play, as the user types it.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(Draw3D, key, modifiers);
    }

    // Start draws what the view shows already: neither the texts nor the picture change.
    void ExpectStartChangesNothing(const char* after) {
        const TViewTexts texts = Texts();
        const QByteArray picture = Picture();
        ClickStart();
        EXPECT_EQ(Texts(), texts) << after;
        EXPECT_TRUE(Picture() == picture) << after << ": Start drew another picture";
    }

    TViewGestures* gestures = nullptr;
    TViewTexts startUp; // the view fields as a new panel has them

private:
    bool buttonDown_ = false;
    QPoint lastAt_;
};

// The number a field's text gives; the test fails when there is none.
inline double NumberIn(const QString& text) {
    const std::optional<double> value = platform::TextToNumber(text.toStdString());
    EXPECT_TRUE(value) << text.toStdString();
    return value.value_or(0);
}

inline QString Shortest(double value) {
    return QString::fromStdString(platform::ShortestText(value));
}

// The text a gesture writes for a value: at most six significant digits.
inline QString SixDigits(double value) {
    return QString::fromStdString(platform::RoundedText(value, 6));
}
