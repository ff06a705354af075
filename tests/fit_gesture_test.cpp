// The gestures on a picture fitted to a window of another size than 500 x 500: half a degree per
// pixel, zooming about the pointer and about the picture's centre, and a picture that is always
// what Start gives for the texts.
#include "fit_to_window.h"
#include "gesture_fixture.h"

namespace {

class FitGestureTest : public GestureTest {
protected:
    void SetUp() override {
        GestureTest::SetUp();
        fit = new TFitToWindow(*panel, *Draw3D, Draw3D);
        fit->SetOn(true);
    }

    void ResizeView(QSize size) {
        Draw3D->resize(size);
        QCoreApplication::processEvents();
        ASSERT_EQ(PictureWidget()->size(), size);
    }

    // World x at a picture column and world y at a picture row, as the texts place a picture of
    // the picture's size now.
    double WorldXAt(const TViewTexts& t, double column) {
        return NumberIn(t.x1) +
               column * (NumberIn(t.x2) - NumberIn(t.x1)) / PictureWidget()->width();
    }
    double WorldYAt(const TViewTexts& t, double row) {
        return NumberIn(t.y2) - row * (NumberIn(t.y2) - NumberIn(t.y1)) / PictureWidget()->height();
    }

    // Start draws what the view shows already, at any size.
    void ExpectStartChangesNothingAtThisSize(const char* after) {
        const TViewTexts texts = Texts();
        const QByteArray picture = WholePicture();
        ClickStart();
        EXPECT_EQ(Texts(), texts) << after;
        EXPECT_TRUE(WholePicture() == picture) << after << ": Start drew another picture";
    }

    TFitToWindow* fit = nullptr;
};

const QSize kSizes[] = {{900, 400}, {320, 700}, {1000, 1000}};

TEST_F(FitGestureTest, ADragTurnsHalfADegreePerPixelAtEverySize) {
    for (const QSize size : kSizes) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        ResizeView(size);
        SetTexts(startUp);
        ClickStart();
        // Near the far corner, where a 500-pixel picture has no pixels.
        const QPoint from(size.width() - 60, size.height() - 50);
        Drag(from, from + QPoint(40, -30), 5);
        EXPECT_EQ(Texts().alfa, "0");
        EXPECT_EQ(Texts().beta, "15");
        ExpectStartChangesNothingAtThisSize("drag");
    }
}

TEST_F(FitGestureTest, TheWheelZoomsAboutThePointUnderThePointerAtEverySize) {
    for (const QSize size : kSizes) {
        ResizeView(size);
        const QPointF points[] = {{size.width() - 10.0, 5},
                                  {size.width() / 3.0, size.height() - 7.5}};
        for (const QPointF at : points)
            for (const int delta : {120, -240}) {
                SCOPED_TRACE(testing::Message()
                             << size.width() << " x " << size.height() << ", delta " << delta
                             << " at (" << at.x() << ", " << at.y() << ")");
                SetTexts(startUp);
                ClickStart();
                const TViewTexts before = Texts();
                EXPECT_TRUE(Wheel(at, delta));
                const TViewTexts after = Texts();
                const double width = NumberIn(after.x2) - NumberIn(after.x1);
                EXPECT_NEAR(width * std::pow(1.25, delta / 120.0), 11, 2e-6 * 11);
                EXPECT_NEAR(WorldXAt(after, at.x()), WorldXAt(before, at.x()), 2e-6 * width);
                // The panel rounds the derived top edge to two decimals.
                EXPECT_NEAR(WorldYAt(after, at.y()), WorldYAt(before, at.y()),
                            0.005 + 2e-6 * width);
                ExpectStartChangesNothingAtThisSize("wheel");
            }
    }
}

TEST_F(FitGestureTest, PlusAndMinusZoomAboutThePicturesCentreAtEverySize) {
    for (const QSize size : kSizes) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        ResizeView(size);
        SetTexts(startUp);
        ClickStart();
        const QPointF centre(size.width() / 2.0, size.height() / 2.0);
        for (const Qt::Key key : {Qt::Key_Plus, Qt::Key_Minus, Qt::Key_Minus}) {
            const TViewTexts before = Texts();
            Key(key);
            const TViewTexts after = Texts();
            EXPECT_NE(after.x1, before.x1);
            const double width = NumberIn(after.x2) - NumberIn(after.x1);
            EXPECT_NEAR(WorldXAt(after, centre.x()), WorldXAt(before, centre.x()), 2e-6 * width);
            EXPECT_NEAR(WorldYAt(after, centre.y()), WorldYAt(before, centre.y()),
                        0.005 + 2e-6 * width);
            ExpectStartChangesNothingAtThisSize("key");
        }
    }
}

} // namespace
