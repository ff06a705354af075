// One step of a gesture through the real widgets on the offscreen platform: the pointer event,
// the new field texts, Start and the request to repaint, against a memset of the picture's bytes.
#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <benchmark/benchmark.h>

#include "ControlPanel.h"
#include "Graph3d_2005.h"
#include "image_view.h"
#include "program_windows.h"
#include "view_gestures.h"

namespace {

// The program's two windows with the gestures attached, made once for every benchmark.
TViewGestures& Gestures() {
    static TViewGestures* gestures = [] {
        TControl_Panel& panel = ProgramWindows(); // makes the view window too
        return TViewGestures::Attach(panel, *Draw3D);
    }();
    return *gestures;
}

void SendMouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QWidget* picture = Draw3D->Image;
    QMouseEvent event(type, QPointF(at), QPointF(picture->mapToGlobal(at)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(picture, &event);
}

// A move of the pointer during a drag, and the draw that the next pass of the event loop makes
// of it. The pointer sweeps to and fro, so that every step writes new angles.
void BM_DragStep(benchmark::State& state) {
    TViewGestures& gestures = Gestures();
    const QPoint press(250, 250);
    SendMouse(QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    int shift = 0, direction = 1;
    for (auto _ : state) {
        if (shift + direction > 100 || shift + direction < -100)
            direction = -direction;
        shift += direction;
        SendMouse(QEvent::MouseMove, press + QPoint(shift, -shift / 3), Qt::NoButton,
                  Qt::LeftButton);
        QCoreApplication::sendPostedEvents();
        benchmark::ClobberMemory();
    }
    SendMouse(QEvent::MouseButtonRelease, press, Qt::LeftButton, Qt::NoButton);
    gestures.Steps().clear();
}
BENCHMARK(BM_DragStep);

// BM_DragStep over a block of `state.range(0)` boxes, 10 a row: the boxes beside the current one
// were read once, when the scene was set, and each step draws them all.
void BM_DragStepBoxes(benchmark::State& state) {
    TViewGestures& gestures = Gestures();
    TControl_Panel& panel = *Control_Panel;
    const SceneShapes single = panel.Shapes();
    SceneShapes block;
    block.boxes.clear();
    for (int b = 0; b < state.range(0); ++b) {
        SceneBox box;
        const double x = (b % 10) * 1.2 - 6, y = (b / 10 % 10) * 1.2 - 6, z = b / 100 * 1.2 - 6;
        for (int v = 0; v < 8; ++v) {
            box.vertices[v][0] = QString::number(x + ((v % 4 == 1 || v % 4 == 2) ? 1 : 0));
            box.vertices[v][1] = QString::number(y + (v % 4 >= 2 ? 1 : 0));
            box.vertices[v][2] = QString::number(z + (v >= 4 ? 1 : 0));
        }
        box.color = QColor(b % 256, 0, 255 - b % 256);
        block.boxes.push_back(box);
    }
    panel.SetShapes(block);
    BM_DragStep(state);
    panel.SetShapes(single);
    gestures.Steps().clear();
}
BENCHMARK(BM_DragStepBoxes)->Arg(1000);

// One wheel notch over the picture, zooming in and out by turns.
void BM_WheelStep(benchmark::State& state) {
    TViewGestures& gestures = Gestures();
    QWidget* picture = Draw3D->Image;
    const QPointF at(180, 320);
    int delta = 120;
    for (auto _ : state) {
        QWheelEvent event(at, picture->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(picture, &event);
        delta = -delta;
        benchmark::ClobberMemory();
    }
    gestures.Steps().clear();
}
BENCHMARK(BM_WheelStep);

} // namespace
