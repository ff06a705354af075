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
