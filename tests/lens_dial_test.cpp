// The view window's dial for the lens dial's k and Panini's d: shown only with those two
// projections, without taking picture; the slider, its keys and [ and ] draw at once as Start
// does, each movement one undo step; the title, scenes and Whole Sphere follow the number.
#include <QLabel>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <cmath>

#include "commands_fixture.h"
#include "lens_dial.h"
#include "scene_file.h"
#include "scene_panel.h"
#include "view_commands.h"
#include "view_gestures.h"

namespace {

// The start-up window's horizontal angle of view through the lens with dial k, in whole degrees,
// from the inverse of g_k: the world window spans -4 to 7, 5.5 either side of its centre, on the
// sphere of radius R = 8 around the eye at the distance 9.
long StartUpDegrees(double k) {
    const double g = 5.5 / 8;
    const double theta = k > 0 ? std::atan(k * g) / k : k < 0 ? std::asin(-k * g) / -k : g;
    return std::lround(2 * theta * 180 / M_PI);
}

// The view window's title for the lens with dial k at the start-up window.
QString LensTitle(const char* k, double value) {
    return QStringLiteral("Sphere Projection of Box - lens k = %1, %2\u00B0 wide")
        .arg(QLatin1String(k))
        .arg(StartUpDegrees(value));
}

class LensDialTest : public CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        dial = commands->Dial();
        slider = dial->Slider();
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QApplication::setActiveWindow(Draw3D);
        QTest::keyClick(Draw3D, key, modifiers);
    }

    // The slider's handle, where a press grabs it.
    QPoint Handle() const {
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.subControls = QStyle::SC_All;
        option.orientation = slider->orientation();
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = slider->sliderPosition();
        option.sliderValue = slider->value();
        option.singleStep = slider->singleStep();
        option.pageStep = slider->pageStep();
        option.tickPosition = slider->tickPosition();
        option.tickInterval = slider->tickInterval();
        return slider->style()
            ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider)
            .center();
    }

    void SendMouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, slider->mapToGlobal(at), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(slider, &event);
        QCoreApplication::processEvents();
    }

    // Presses the handle, drags it right by each of the offsets in pixels in turn, and lets go.
    void Drag(std::initializer_list<int> offsets) {
        const QPoint at = Handle();
        SendMouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
        for (const int dx : offsets)
            SendMouse(QEvent::MouseMove, at + QPoint(dx, 0), Qt::LeftButton);
        SendMouse(QEvent::MouseButtonRelease, at + QPoint(*std::rbegin(offsets), 0), Qt::NoButton);
    }

    QTemporaryDir dir;
    TLensDial* dial = nullptr;
    QSlider* slider = nullptr;
};

// The default view window is as it always was: no strip, no footer, the keys [ and ] idle. The
// lens and Panini show the strip under the picture, which keeps its size and place: the window
// grows by the strip, and gives it back when another projection is chosen.
TEST_F(LensDialTest, TheStripShowsOnlyForTheLensAndPaniniAndTakesNoPicture) {
    const QSize window = Draw3D->size();
    const QRect picture = Draw3D->Image->geometry();
    EXPECT_EQ(window, QSize(500, 500));
    EXPECT_FALSE(dial->Strip()->isVisible());
    EXPECT_EQ(Draw3D->FooterHeight(), 0);
    EXPECT_FALSE(dial->StepUpAction()->isEnabled());
    const QByteArray plain = Picture();
    Key(Qt::Key_BracketRight);
    EXPECT_EQ(gestures->Steps().count(), 0);
    EXPECT_EQ(Picture(), plain);

    const struct {
        Qt::Key key;
        bool shown;
        int low, high, value;
        const char* label;
    } steps[] = {
        // From orthographic the dial starts at its k, -1.
        {Qt::Key_0, true, -100, 100, -100, "k = -1 (orthographic)"},
        {Qt::Key_9, true, 0, 200, 100, "d = 1"},
        {Qt::Key_5, false, 0, 0, 0, ""},
        {Qt::Key_0, true, -100, 100, 100, "k = 1 (rectilinear)"},
        {Qt::Key_7, false, 0, 0, 0, ""},
        {Qt::Key_1, false, 0, 0, 0, ""},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.label);
        Key(step.key);
        QCoreApplication::processEvents();
        EXPECT_EQ(dial->Strip()->isVisible(), step.shown);
        EXPECT_EQ(dial->StepUpAction()->isEnabled(), step.shown);
        EXPECT_EQ(dial->StepDownAction()->isEnabled(), step.shown);
        EXPECT_EQ(Draw3D->Image->geometry(), picture);
        if (!step.shown) {
            EXPECT_EQ(Draw3D->FooterHeight(), 0);
            EXPECT_EQ(Draw3D->size(), window);
            continue;
        }
        const int footer = Draw3D->FooterHeight();
        EXPECT_GT(footer, 0);
        EXPECT_EQ(Draw3D->size(), window + QSize(0, footer));
        EXPECT_EQ(dial->Strip()->geometry(), QRect(0, window.height(), window.width(), footer));
        EXPECT_EQ(slider->minimum(), step.low);
        EXPECT_EQ(slider->maximum(), step.high);
        EXPECT_EQ(slider->value(), step.value);
        EXPECT_EQ(dial->Label()->text(), QString::fromLatin1(step.label));
    }
    EXPECT_EQ(Picture(), plain);
}

// Lens Dial chosen from one of the five lenses starts at that lens's k, and draws within a
// pixel of it; from any other projection it keeps the k it had.
TEST_F(LensDialTest, TheDialStartsAtTheLensItCameFrom) {
    const struct {
        Qt::Key key;
        double k;
    } lenses[] = {
        {Qt::Key_1, -1}, {Qt::Key_2, -0.5}, {Qt::Key_3, 0}, {Qt::Key_4, 0.5}, {Qt::Key_5, 1}};
    Key(Qt::Key_S); // smooth curves, which hold within a quarter pixel of the true curves
    for (const auto& lens : lenses) {
        SCOPED_TRACE(lens.k);
        Key(lens.key);
        const platform::Raster named = Draw3D->Image->Picture();
        Key(Qt::Key_0);
        EXPECT_EQ(Draw3D->LensK, lens.k);
        EXPECT_EQ(slider->value(), std::lround(lens.k * 100));
        // Every red pixel of the dial's picture lies next to one of the named lens's.
        const platform::Raster& dialled = Draw3D->Image->Picture();
        int red = 0, far = 0;
        for (int y = 0; y < dialled.Height(); ++y)
            for (int x = 0; x < dialled.Width(); ++x) {
                if (!IsRedAt(dialled, x, y))
                    continue;
                ++red;
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx)
                        near = x + dx >= 0 && y + dy >= 0 && x + dx < named.Width() &&
                               y + dy < named.Height() && IsRedAt(named, x + dx, y + dy);
                far += !near;
            }
        EXPECT_GT(red, 100);
        EXPECT_EQ(far, 0);
    }
    Key(Qt::Key_BracketLeft); // k = 0.95
    Key(Qt::Key_6);
    Key(Qt::Key_0);
    EXPECT_EQ(Draw3D->LensK, 0.95);
}

// [ and ] step k by 0.05 within [-1, 1], each press one undo step that draws as Start does, with
// the title naming k; undo walks back press by press, picture and all.
TEST_F(LensDialTest, BracketKeysStepTheNumberOneUndoStepEach) {
    Key(Qt::Key_3); // equidistant: the dial starts at k = 0
    Key(Qt::Key_0);
    const int before = gestures->Steps().count();
    std::vector<QByteArray> pictures{Picture()};
    const struct {
        Qt::Key key;
        double k;
        const char* text;
    } presses[] = {
        {Qt::Key_BracketRight, 0.05, "0.05"},
        {Qt::Key_BracketRight, 0.1, "0.1"},
        {Qt::Key_BracketRight, 0.15, "0.15"},
        {Qt::Key_BracketLeft, 0.1, "0.1"},
    };
    for (const auto& press : presses) {
        SCOPED_TRACE(press.text);
        Key(press.key);
        EXPECT_EQ(Draw3D->LensK, press.k);
        EXPECT_EQ(slider->value(), std::lround(press.k * 100));
        EXPECT_EQ(Draw3D->windowTitle(), LensTitle(press.text, press.k));
        pictures.push_back(Picture());
        EXPECT_NE(pictures.back(), pictures[pictures.size() - 2]);
        ClickStart();
        EXPECT_EQ(Picture(), pictures.back());
    }
    EXPECT_EQ(gestures->Steps().count(), before + 4);
    for (int step = 3; step >= 0; --step) {
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Picture(), pictures[static_cast<std::size_t>(step)]);
        EXPECT_EQ(slider->value(), step == 0 ? 0 : std::lround(presses[step - 1].k * 100));
    }
    EXPECT_EQ(Draw3D->LensK, 0);

    // At the ends the keys do nothing, and make no step.
    Scene scene = TakeScene(*panel, *Draw3D);
    scene.lensK = 0.98;
    PutScene(*panel, *Draw3D, scene);
    ClickStart();
    const int steps = gestures->Steps().count();
    Key(Qt::Key_BracketRight);
    EXPECT_EQ(Draw3D->LensK, 1);
    Key(Qt::Key_BracketRight);
    EXPECT_EQ(Draw3D->LensK, 1);
    EXPECT_EQ(gestures->Steps().count(), steps + 1);
}

// The numbers that a key's step gives: hundredths, within the slider's range; Panini's d beyond
// the slider's end steps back down from where it is.
TEST(LensDialSteps, StepsAreHundredthsWithinTheRange) {
    const struct {
        TProjection projection;
        double value;
        int direction;
        double stepped;
    } cases[] = {
        {TProjection::Lens, 0, 1, 0.05},     {TProjection::Lens, 0.35, 1, 0.4},
        {TProjection::Lens, 0.333, 1, 0.38}, {TProjection::Lens, -0.98, -1, -1},
        {TProjection::Lens, -1, -1, -1},     {TProjection::Lens, 1, 1, 1},
        {TProjection::Lens, 0.97, 1, 1},     {TProjection::Panini, 0, -1, 0},
        {TProjection::Panini, 1, 1, 1.05},   {TProjection::Panini, 0.02, -1, 0},
        {TProjection::Panini, 2, 1, 2},      {TProjection::Panini, 5, 1, 5},
        {TProjection::Panini, 5, -1, 4.95},  {TProjection::Lens, -0.05, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + (c.direction > 0 ? " up" : " down"));
        const double stepped = TLensDial::Stepped(c.projection, c.value, c.direction);
        EXPECT_EQ(stepped, c.stepped);
        EXPECT_FALSE(std::signbit(stepped) && stepped == 0);
    }
    EXPECT_EQ(TLensDial::LabelText(TProjection::Lens, -0.5), "k = -0.5 (equisolid)");
    EXPECT_EQ(TLensDial::LabelText(TProjection::Lens, -0.0), "k = 0 (equidistant)");
    EXPECT_EQ(TLensDial::LabelText(TProjection::Lens, 0.35), "k = 0.35");
    EXPECT_EQ(TLensDial::LabelText(TProjection::Panini, 12.5), "d = 12.5");
}

// One movement of the slider, press, drag and release, is one undo step, however many values it
// passes and draws on the way; a keyboard step on the focused slider is one step too.
TEST_F(LensDialTest, OneSliderMovementIsOneUndoStep) {
    Key(Qt::Key_3);
    Key(Qt::Key_0);
    const int before = gestures->Steps().count();
    const QByteArray start = Picture();
    const Scene startScene = TakeScene(*panel, *Draw3D);

    Drag({10, 25, 40, 60});
    const double k = Draw3D->LensK;
    EXPECT_GT(k, 0.05);
    EXPECT_EQ(slider->value(), std::lround(k * 100));
    EXPECT_EQ(gestures->Steps().count(), before + 1);
    const QByteArray dragged = Picture();
    EXPECT_NE(dragged, start);
    ClickStart();
    EXPECT_EQ(Picture(), dragged);
    EXPECT_EQ(gestures->Steps().count(), before + 1);

    // A drag that comes back to where it began leaves nothing to undo.
    Drag({30, 0});
    EXPECT_EQ(Draw3D->LensK, k);
    EXPECT_EQ(gestures->Steps().count(), before + 1);

    slider->setFocus(Qt::TabFocusReason);
    QTest::keyClick(slider, Qt::Key_Left);
    EXPECT_EQ(Draw3D->LensK, std::round(k * 100 - 5) / 100);
    EXPECT_EQ(gestures->Steps().count(), before + 2);
    QTest::keyClick(slider, Qt::Key_Left);
    EXPECT_EQ(gestures->Steps().count(), before + 3);

    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Draw3D->LensK, k);
    EXPECT_EQ(Picture(), dragged);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(TakeScene(*panel, *Draw3D), startScene);
    EXPECT_EQ(slider->value(), 0);
    EXPECT_EQ(Picture(), start);
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Draw3D->LensK, k);
    EXPECT_EQ(Picture(), dragged);
}

// Panini's d on the same slider, from 0 to 2; a scene's d beyond shows at the slider's end, and
// the label tells it whole.
TEST_F(LensDialTest, PaninisDIsSetOnTheSameSlider) {
    Key(Qt::Key_9);
    EXPECT_EQ(Draw3D->windowTitle(), QStringLiteral("Sphere Projection of Box - panini d = 1, "
                                                    "76° wide"));
    const QByteArray classic = Picture();
    Key(Qt::Key_BracketLeft);
    EXPECT_EQ(Draw3D->PaniniD, 0.95);
    EXPECT_EQ(Draw3D->LensK, 0);
    EXPECT_NE(Picture(), classic);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Draw3D->PaniniD, 1);
    EXPECT_EQ(Picture(), classic);

    Scene scene = TakeScene(*panel, *Draw3D);
    scene.paniniD = 5;
    const QString path = dir.filePath(QStringLiteral("wide.spherebox"));
    ASSERT_FALSE(WriteSceneFile(path, scene));
    ASSERT_TRUE(commands->OpenScene(path));
    EXPECT_EQ(slider->value(), 200);
    EXPECT_EQ(dial->Label()->text(), QStringLiteral("d = 5"));
    Key(Qt::Key_BracketRight);
    EXPECT_EQ(Draw3D->PaniniD, 5);
    Key(Qt::Key_BracketLeft);
    EXPECT_EQ(Draw3D->PaniniD, 4.95);
}

// k and d travel with the scene: saved, opened into a fresh view and drawn, slider, label and
// title included; Whole Sphere takes the dial's k.
TEST_F(LensDialTest, TheNumberTravelsWithTheSceneAndWholeSphereTakesIt) {
    Key(Qt::Key_2); // equisolid: k = -0.5
    Key(Qt::Key_0);
    Key(Qt::Key_BracketLeft);
    const QString path = dir.filePath(QStringLiteral("dial.spherebox"));
    ASSERT_TRUE(commands->SaveScene(path));
    const QByteArray saved = Picture();
    const QString title = Draw3D->windowTitle();
    // 81 degrees; the equidistant lens of k = 0 would be 79 degrees wide.
    // Saved, the title names the file before the view's.
    EXPECT_EQ(title, QStringLiteral("dial.spherebox[*] - ") + LensTitle("-0.55", -0.55));
    EXPECT_NE(StartUpDegrees(-0.55), StartUpDegrees(0));

    Key(Qt::Key_1);
    EXPECT_FALSE(dial->Strip()->isVisible());
    ASSERT_TRUE(commands->OpenScene(path));
    EXPECT_EQ(Draw3D->Projection, TProjection::Lens);
    EXPECT_EQ(Draw3D->LensK, -0.55);
    EXPECT_TRUE(dial->Strip()->isVisible());
    EXPECT_EQ(slider->value(), -55);
    EXPECT_EQ(dial->Label()->text(), QStringLiteral("k = -0.55"));
    EXPECT_EQ(Draw3D->windowTitle(), title);
    EXPECT_EQ(Picture(), saved);

    // k = -1/2 is the equisolid lens, whose whole sphere is the disc of radius 2R = 16 at the
    // start-up distance 9.
    Key(Qt::Key_BracketRight);
    Key(Qt::Key_W);
    EXPECT_EQ(panel->EditX1->text(), QStringLiteral("-16"));
    EXPECT_EQ(panel->EditX2->text(), QStringLiteral("16"));
    EXPECT_EQ(panel->EditY1->text(), QStringLiteral("-16"));
}

// With Fit to Window the picture fills the client area but the strip: choosing the lens grows
// the window by the strip and leaves the picture as it was; maximised, the picture gives way.
TEST_F(LensDialTest, FitToWindowLeavesTheStripOut) {
    Key(Qt::Key_F);
    Draw3D->resize(640, 480);
    QCoreApplication::processEvents();
    ASSERT_EQ(Draw3D->Image->geometry(), QRect(0, 0, 640, 480));
    Key(Qt::Key_0);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Draw3D->size() == QSize(640, 480 + Draw3D->FooterHeight()); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(Draw3D->Image->geometry(), QRect(0, 0, 640, 480));
    EXPECT_EQ(Draw3D->Image->Picture().Height(), 480);
    EXPECT_EQ(dial->Strip()->geometry().top(), 480);

    Draw3D->resize(700, 600);
    QCoreApplication::processEvents();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Draw3D->Image->Picture().Height() == 600 - Draw3D->FooterHeight(); }));
    EXPECT_EQ(dial->Strip()->geometry(),
              QRect(0, 600 - Draw3D->FooterHeight(), 700, Draw3D->FooterHeight()));

    // Fit off: the fixed picture, with the strip under it.
    Key(Qt::Key_F);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Draw3D->size() == QSize(500, 500 + Draw3D->FooterHeight()); }));
    EXPECT_EQ(Draw3D->Image->Picture().Height(), 500);
    Key(Qt::Key_1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Draw3D->size() == QSize(500, 500); }));
}

// A window manager need not let a window grow past the height the screen allows, nor answer at
// all when it keeps the height, as for a window maximised vertically alone among them: the window
// grows by what room there is, the strip takes the rest of its rows from the picture (a fitted
// one gives way; the fixed one lies under it), and gives them back before the window shrinks, so
// that the window comes back to the height it had. With room to spare the window grows by the
// whole strip.
TEST_F(LensDialTest, AWindowGrowsForTheStripNoTallerThanTheScreenAllows) {
    const int tall = Draw3D->screen()->availableGeometry().height();
    for (const bool fit : {true, false})
        for (const int room : {0, 1, 10, 200}) {
            SCOPED_TRACE(testing::Message()
                         << (fit ? "Fit on" : "Fit off") << ", room for " << room << " rows");
            if (fit)
                Key(Qt::Key_F);
            const int frame = Draw3D->frameGeometry().height() - Draw3D->height();
            Draw3D->resize(640, tall - room - frame);
            QCoreApplication::processEvents();
            const QSize given = Draw3D->size();
            ASSERT_EQ(Draw3D->frameGeometry().height() + room, tall);
            Key(Qt::Key_0);
            const int footer = Draw3D->FooterHeight();
            ASSERT_GT(footer, 0);
            ASSERT_LT(footer, 200);
            const int height = given.height() + std::min(room, footer);
            EXPECT_TRUE(QTest::qWaitFor([&] {
                return Draw3D->height() == height &&
                       (!fit || Draw3D->Image->Picture().Height() == height - footer);
            })) << "the window is "
                << Draw3D->height() << " high, the picture " << Draw3D->Image->Picture().Height();
            EXPECT_LE(Draw3D->frameGeometry().height(), tall);
            EXPECT_EQ(Draw3D->width(), 640);
            EXPECT_EQ(dial->Strip()->geometry(), QRect(0, height - footer, 640, footer));
            EXPECT_EQ(Draw3D->Image->geometry(),
                      fit ? QRect(0, 0, 640, height - footer) : QRect(1, 1, 500, 500));
            Key(Qt::Key_1);
            EXPECT_TRUE(QTest::qWaitFor([&] {
                return Draw3D->size() == given &&
                       (!fit || Draw3D->Image->Picture().Height() == given.height());
            })) << "the window is "
                << Draw3D->height() << " high, the picture " << Draw3D->Image->Picture().Height();
            EXPECT_EQ(Draw3D->Image->geometry(),
                      fit ? QRect(QPoint(0, 0), given) : QRect(1, 1, 500, 500));
            if (fit)
                Key(Qt::Key_F);
        }
}

// The keys as the window system hands them over: to the widget that has the keyboard focus in
// the active window.
void StrikeInActiveWindow(Qt::Key key) {
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target ? target : QApplication::activeWindow(), key);
}

// Going to the panel and back, by F9 twice or a click, as the window system activates them.
void ToThePanelAndBack(TControl_Panel& panel) {
    QApplication::setActiveWindow(&panel);
    QApplication::setActiveWindow(Draw3D);
}

// After Panini or the lens, another projection hides the strip; going to the panel and back
// used to give the keyboard focus to the hidden slider, which swallowed the arrows, Page Up,
// Page Down and Home meant for the view.
TEST_F(LensDialTest, AHiddenSliderKeepsNoFocusAfterThePanelAndBack) {
    for (const Qt::Key dialKey : {Qt::Key_9, Qt::Key_0}) {
        SCOPED_TRACE(dialKey == Qt::Key_9 ? "Panini" : "lens");
        Key(dialKey);
        ToThePanelAndBack(*panel);
        Key(Qt::Key_6); // cylindrical: the strip goes
        ASSERT_FALSE(dial->Strip()->isVisible());
        ToThePanelAndBack(*panel);
        EXPECT_NE(QApplication::focusWidget(), slider);
        EXPECT_NE(Draw3D->focusWidget(), slider);
        const QString alfa = panel->EditAlfa->text();
        const QString distance = panel->EditD->text();
        StrikeInActiveWindow(Qt::Key_Left);
        EXPECT_NE(panel->EditAlfa->text(), alfa) << "the arrow did not turn the view";
        StrikeInActiveWindow(Qt::Key_PageUp);
        EXPECT_NE(panel->EditD->text(), distance) << "Page Up did not move the eye";
        StrikeInActiveWindow(Qt::Key_Home);
        EXPECT_EQ(panel->EditAlfa->text(), "20") << "Home did not go back to the start-up view";
    }
}

} // namespace
