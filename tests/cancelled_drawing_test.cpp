// A large scene drew in the view window for seconds with no sign of life: its drawing shows its
// progress, and Cancel leaves the picture, the panel's texts and the undo steps as they were.

#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QUndoStack>

#include "drawing_progress.h"
#include "gesture_fixture.h"
#include "progress_watch.h"
#include "scene_panel.h"

namespace {

class CancelledDrawingTest : public GestureTest {
protected:
    void SetUp() override {
        GestureTest::SetUp();
        TDrawingProgress::SetShowAfter(0);
        // The scene of the report, which drew for seconds.
        SceneShapes shapes = panel->Shapes();
        const SceneBox box = TakeScene(*panel, *Draw3D).boxes[0]; // its texts from the fields
        for (int b = 0; b < 10000; ++b)
            shapes.boxes.push_back(box);
        for (int g = 0; g < 100; ++g)
            shapes.grids.push_back({TGridPlane::XY, QString::number(-3 - g % 10),
                                    QStringLiteral("0.01"), 1000, QColor(192, 192, 192)});
        panel->SetShapes(shapes);
        ProgressWatch watch(false);
        ClickStart();
        ASSERT_EQ(watch.Shown(), 1) << "the large scene's drawing showed no progress";
        ASSERT_FALSE(panel->DrawingCancelled());
        drawn = Picture();
        drawnImage = Draw3D->Image->grab().toImage();
        steps = gestures->Steps().count();
        index = gestures->Steps().index();
        paths = Draw3D->Drawn.PathCount();
    }
    void TearDown() override {
        TDrawingProgress::SetShowAfter(500);
        GestureTest::TearDown();
    }

    // Runs the action with the progress dialog cancelled as it shows, and checks that the view
    // is as it was: the picture, on the raster and on the screen also meanwhile, its lines, the
    // texts and the undo steps.
    void ExpectCancelledLeavesAll(const char* what, const std::function<void()>& action) {
        const QStringList texts = FieldTexts(*panel);
        {
            ProgressWatch watch(true);
            action();
            ASSERT_EQ(watch.Shown(), 1) << what << ": no progress showed";
            EXPECT_EQ(watch.Painted(), drawnImage) << what << ": the screen showed another picture";
        }
        EXPECT_TRUE(panel->DrawingCancelled()) << what;
        EXPECT_FALSE(panel->Drawing()) << what;
        EXPECT_TRUE(Picture() == drawn) << what << ": the picture changed";
        EXPECT_EQ(Draw3D->Image->grab().toImage(), drawnImage) << what;
        EXPECT_EQ(Draw3D->Drawn.PathCount(), paths) << what << ": the lines' record changed";
        EXPECT_EQ(FieldTexts(*panel), texts) << what << ": the texts changed";
        EXPECT_EQ(gestures->Steps().count(), steps) << what << ": an undo step was recorded";
        EXPECT_EQ(gestures->Steps().index(), index) << what;
    }

    QByteArray drawn;
    QImage drawnImage;
    int steps = 0, index = 0, paths = 0;
};

// Start on typed texts, cancelled, keeps the typed texts for the next Start, which draws them.
TEST_F(CancelledDrawingTest, ACancelledStartLeavesThePictureAndTheTextsAndNoStep) {
    Type(panel->EditAlfa, QStringLiteral("35"));
    ExpectCancelledLeavesAll("Start", [this] { ClickStart(); });
    // Not cancelled, the same Start draws the typed view and records it.
    ProgressWatch watch(false);
    ClickStart();
    EXPECT_EQ(watch.Shown(), 1);
    EXPECT_FALSE(panel->DrawingCancelled());
    EXPECT_FALSE(Picture() == drawn);
    EXPECT_EQ(panel->EditAlfa->text(), QStringLiteral("35"));
    EXPECT_EQ(gestures->Steps().count(), steps + 1);
}

// A gesture's step, cancelled, puts its texts back and records nothing; the key's repeats, and
// the drag's further moves, draw nothing more until the user starts again.
TEST_F(CancelledDrawingTest, ACancelledGestureStepPutsItsTextsBackAndGoesNoFurther) {
    ExpectCancelledLeavesAll("arrow key", [this] { SendKey(Qt::Key_Right); });
    ExpectCancelledLeavesAll("held arrow key", [this] {
        SendKey(Qt::Key_Left);
        ProgressWatch repeat(false);
        SendKey(Qt::Key_Left, Qt::NoModifier, true);
        EXPECT_EQ(repeat.Shown(), 0) << "the held key drew again";
    });
    ExpectCancelledLeavesAll("zoom key", [this] { SendKey(Qt::Key_Plus, Qt::ShiftModifier); });
    ExpectCancelledLeavesAll("drag", [this] {
        Press(QPoint(200, 200));
        MoveTo(QPoint(230, 200));
        ProgressWatch further(false);
        MoveTo(QPoint(260, 210));
        Release(QPoint(260, 210));
        EXPECT_EQ(further.Shown(), 0) << "the drag drew again after its cancel";
    });
    // Not cancelled, the step draws and is recorded as before.
    ProgressWatch watch(false);
    SendKey(Qt::Key_Right);
    EXPECT_EQ(watch.Shown(), 1);
    EXPECT_FALSE(Picture() == drawn);
    EXPECT_EQ(gestures->Steps().count(), steps + 1);
}

// Undo and redo, cancelled, stay at their place in the steps with the view they showed.
TEST_F(CancelledDrawingTest, ACancelledUndoOrRedoStaysWhereItWas) {
    {
        ProgressWatch watch(false);
        SendKey(Qt::Key_Right);
    }
    drawn = Picture();
    drawnImage = Draw3D->Image->grab().toImage();
    steps = gestures->Steps().count();
    index = gestures->Steps().index();
    paths = Draw3D->Drawn.PathCount();
    ExpectCancelledLeavesAll("undo", [this] { gestures->UndoAction()->trigger(); });
    {
        ProgressWatch watch(false);
        gestures->UndoAction()->trigger();
    }
    EXPECT_EQ(gestures->Steps().index(), index - 1);
    drawn = Picture();
    drawnImage = Draw3D->Image->grab().toImage();
    index = gestures->Steps().index();
    paths = Draw3D->Drawn.PathCount();
    ExpectCancelledLeavesAll("redo", [this] { gestures->RedoAction()->trigger(); });
}

} // namespace
