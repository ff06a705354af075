// A picture fitted to a 1920 x 1080 window drawn again as a live resize draws it, against a memset
// of its own bytes.
#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

#include "Graph3d_2005.h"
#include "fit_to_window.h"
#include "image_view.h"
#include "program_windows.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

void BM_MemsetFullHd(benchmark::State& state) {
    std::vector<unsigned char> bytes(std::size_t{kWidth} * kHeight * 3);
    for (auto _ : state) {
        std::memset(bytes.data(), 255, bytes.size());
        benchmark::DoNotOptimize(bytes.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemsetFullHd)->Name("BM_Memset/1920x1080");

// Each step gives the window a new height, a row more or less, as a resize by the user does, and
// runs the draw that the next pass of the event loop makes of it: the raster for the new size,
// the top edge derived for it and the last view drawn. The repaint on the screen is the
// toolkit's and is left out.
void BM_ResizeRedraw(benchmark::State& state) {
    TControl_Panel& panel = ProgramWindows();
    TFitToWindow fit(panel, *Draw3D, nullptr);
    fit.SetOn(true);
    Draw3D->resize(kWidth, kHeight);
    QCoreApplication::sendPostedEvents(&fit, QEvent::MetaCall);
    panel.RunStart();
    int height = kHeight;
    for (auto _ : state) {
        height = height == kHeight ? kHeight - 1 : kHeight;
        Draw3D->resize(kWidth, height);
        QCoreApplication::sendPostedEvents(&fit, QEvent::MetaCall);
        benchmark::ClobberMemory();
    }
    if (Draw3D->Image->Picture().Width() != kWidth)
        state.SkipWithError("the picture did not follow the window");
    fit.SetOn(false);
}
BENCHMARK(BM_ResizeRedraw)->Name("BM_ResizeRedraw/1920x1080");

} // namespace
