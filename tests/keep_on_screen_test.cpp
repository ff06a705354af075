// When a window is moved onto its screen: its keeper's choices on sequences of showings and
// moves, and a real window on the offscreen platform.
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

#include "keep_on_screen.h"

using platform::OnScreenKeeper;
using platform::WindowStand;

namespace {

// A screen of 1600 x 1000 device pixels at scale factor 2, and one of 1280 x 800 at 1.5.
const QRect kScale2(0, 0, 800, 500);
const QRect kScale15(0, 0, 853, 533);
// No frame, as on a bare X server or before a window manager has framed the window.
const QMargins kBare;
// Openbox's frames at scale factors 2 and 1.5, in logical pixels.
const QMargins kOpenbox2(1, 10, 1, 3);
const QMargins kOpenbox15(1, 13, 1, 3);

struct Step {
    enum Kind { Shown, Moved, Managed } kind; // Managed: minimised, maximised or full screen
    QRect frame;
    QMargins margins;
    QRect available;
    std::optional<QPoint> moveTo; // where the keeper must move the frame, if anywhere
};

TEST(OnScreenKeeper, PlacesAtShowingAndOnANewFrameButNeverAfterSomeoneElseMovedTheWindow) {
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"a window that fits is never moved",
         {{Step::Shown, {100, 50, 300, 200}, kBare, kScale2, {}},
          {Step::Moved, {100, 50, 302, 213}, kOpenbox2, kScale2, {}}}},
        {"on a bare server it is placed at its showing; its own move is no one else's",
         {{Step::Shown, {400, 90, 500, 500}, kBare, kScale2, QPoint(300, 0)},
          {Step::Moved, {300, 0, 500, 500}, kBare, kScale2, {}},
          // A window manager started later still frames a window that is kept.
          {Step::Moved, {300, 0, 502, 513}, kOpenbox2, kScale2, QPoint(298, 0)}}},
        {"framed after its showing, it is placed again so that its title bar is on screen",
         {{Step::Shown, {400, 90, 500, 500}, kBare, kScale2, QPoint(300, 0)},
          {Step::Moved, {300, 0, 502, 513}, kOpenbox2, kScale2, QPoint(298, 0)},
          {Step::Moved, {298, 0, 502, 513}, kOpenbox2, kScale2, {}}}},
        {"a window the user moved stays there, framed anew or shown again",
         {{Step::Shown, {100, 50, 300, 200}, kOpenbox2, kScale2, {}},
          {Step::Moved, {700, 400, 300, 200}, kOpenbox2, kScale2, {}},
          {Step::Moved, {700, 400, 302, 213}, kBare, kScale2, {}},
          {Step::Moved, {700, 400, 302, 213}, kOpenbox2, kScale2, {}},
          {Step::Shown, {700, 400, 302, 213}, kOpenbox2, kScale2, {}}}},
        {"a pixel off by rounding is where it was placed",
         {{Step::Shown, {400, 90, 500, 500}, kBare, kScale15, QPoint(353, 33)},
          {Step::Moved, {353, 34, 502, 516}, kOpenbox15, kScale15, QPoint(351, 17)},
          {Step::Moved, {351, 18, 502, 516}, kOpenbox15, kScale15, {}},
          {Step::Moved, {351, 18, 502, 536}, {1, 33, 1, 3}, kScale15, QPoint(351, 0)}}},
        {"a move before the first showing is the program's own",
         {{Step::Moved, {900, 700, 300, 200}, kBare, kScale2, {}},
          {Step::Shown, {900, 700, 300, 200}, kBare, kScale2, QPoint(500, 300)}}},
        {"shown again in a new frame, a window no one has moved is placed again",
         {{Step::Shown, {400, 90, 500, 500}, kBare, kScale2, QPoint(300, 0)},
          {Step::Moved, {300, 0, 500, 500}, kBare, kScale2, {}},
          {Step::Shown, {300, 0, 502, 513}, kOpenbox2, kScale2, QPoint(298, 0)}}},
        // Back from full screen, a busy window manager's frame may be none for a moment, or
        // the maximised window's, with the frame above the screen; placed then, the window was
        // taken from where the window manager put it back (maximised again, or at its place from
        // before).
        {"once maximised or full screen, the window manager places it from then on",
         {{Step::Shown, {400, 90, 302, 213}, kOpenbox2, kScale2, {}},
          {Step::Managed, {0, 0, 800, 500}, kBare, kScale2, {}},
          {Step::Moved, {0, -10, 800, 500}, kBare, kScale2, {}},
          {Step::Moved, {-1, -10, 502, 513}, kOpenbox2, kScale2, {}},
          {Step::Shown, {-1, -10, 502, 513}, kOpenbox2, kScale2, {}}}},
    };
    for (const Case& c : cases) {
        OnScreenKeeper keeper;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            const WindowStand stand{step.frame, step.margins, step.available};
            std::optional<QPoint> moveTo;
            if (step.kind == Step::Shown)
                moveTo = keeper.Shown(stand);
            else if (step.kind == Step::Moved)
                moveTo = keeper.Moved(stand);
            else
                keeper.GivenToWindowManager();
            EXPECT_EQ(moveTo, step.moveTo) << c.what << ", step " << i + 1;
        }
    }
}

// The frame that this platform puts around a window, learnt from one shown for the purpose.
QMargins PlatformFrame() {
    QWidget probe;
    probe.resize(100, 100);
    probe.show();
    return QMargins(probe.geometry().left() - probe.frameGeometry().left(),
                    probe.geometry().top() - probe.frameGeometry().top(),
                    probe.frameGeometry().right() - probe.geometry().right(),
                    probe.frameGeometry().bottom() - probe.geometry().bottom());
}

TEST(KeepOnScreen, AWindowIsShownOnItsScreenMovedAsLittleAsItMust) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QMargins frame = PlatformFrame();
    // Where the program puts the frame and where it must be when shown, from the area and the
    // frame's size.
    using Place = QPoint (*)(const QRect& area, const QSize& frame);
    struct Case {
        const char* what;
        QSize client;
        Place put;
        Place shown;
    };
    const Case cases[] = {
        {"fits",
         {300, 200},
         [](const QRect& a, const QSize&) { return a.topLeft() + QPoint(100, 50); },
         [](const QRect& a, const QSize&) { return a.topLeft() + QPoint(100, 50); }},
        {"off the right and the bottom",
         {300, 200},
         [](const QRect& a, const QSize& f) {
             return QPoint(a.left() + a.width() - f.width() + 40,
                           a.top() + a.height() - f.height() + 30);
         },
         [](const QRect& a, const QSize& f) {
             return QPoint(a.left() + a.width() - f.width(), a.top() + a.height() - f.height());
         }},
        {"above and left of the screen",
         {300, 200},
         [](const QRect& a, const QSize&) { return a.topLeft() - QPoint(50, 20); },
         [](const QRect& a, const QSize&) { return a.topLeft(); }},
        {"taller than the screen",
         {300, area.height() + 100},
         [](const QRect& a, const QSize&) { return a.topLeft() + QPoint(100, 50); },
         [](const QRect& a, const QSize&) { return a.topLeft() + QPoint(100, 0); }},
    };
    for (const Case& c : cases) {
        QWidget window;
        window.move(c.put(area, c.client.grownBy(frame)));
        window.resize(c.client);
        platform::KeepOnScreen(window);
        window.show();
        const QPoint shown = c.shown(area, c.client.grownBy(frame));
        // Placed while being shown, before the window system has it.
        EXPECT_EQ(window.frameGeometry().topLeft(), shown) << c.what << ", when shown";
        QTest::qWait(20);
        EXPECT_EQ(window.frameGeometry().topLeft(), shown) << c.what << ", afterwards";
        EXPECT_EQ(window.size(), c.client) << c.what;
    }
}

TEST(KeepOnScreen, AWindowMovedOffTheScreenAfterItsShowingStaysThere) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    window.move(area.topLeft() + QPoint(100, 50));
    window.resize(300, 200);
    platform::KeepOnScreen(window);
    window.show();
    QTest::qWait(20);
    // Half of it beyond the right edge and below the bottom, as a user may drag it.
    const QPoint dragged = area.bottomRight() - QPoint(150, 100);
    window.move(dragged);
    QTest::qWait(20);
    EXPECT_EQ(window.frameGeometry().topLeft(), dragged);
    window.hide();
    window.show();
    QTest::qWait(20);
    EXPECT_EQ(window.frameGeometry().topLeft(), dragged) << "shown again";
}

} // namespace
