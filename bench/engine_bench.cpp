// The engine's work for one Start command against the physical limit: a memset of the picture's
// bytes.
#include <QApplication>
#include <QString>
#include <benchmark/benchmark.h>
#include <cstring>
#include <string>
#include <vector>

#include "Graph3d_2005.h"
#include "image_view.h"
#include "painted_picture.h"
#include "worked_example.h"

namespace {

constexpr std::size_t kPictureBytes = 500 * 500 * 3;

TDraw3D& View() {
    static TDraw3D* view = [] {
        auto* v = new TDraw3D;
        v->SetImageSize(500, 500);
        v->ClearImage(255, 255, 255);
        return v;
    }();
    return *view;
}

void BM_Memset(benchmark::State& state) {
    std::vector<unsigned char> bytes(kPictureBytes);
    for (auto _ : state) {
        std::memset(bytes.data(), 255, bytes.size());
        benchmark::DoNotOptimize(bytes.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Memset);

void BM_ClearImage(benchmark::State& state) {
    TDraw3D& view = View();
    for (auto _ : state) {
        view.ClearImage(255, 255, 255);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ClearImage);

void BM_DrawBox(benchmark::State& state) {
    TDraw3D& view = View();
    const TBox box = InitialBox();
    view.SetWindow(-4, 7, -7, 4);
    view.SetViewpoint(view.Eye, 20, 30, 9);
    for (auto _ : state) {
        view.DrawBox(box, 255, 0, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawBox);

// BM_Memset/WxH: a memset of a W x H picture's bytes, the measure of the pictures of that size.
void MemsetOfPicture(benchmark::State& state, int width, int height) {
    std::vector<unsigned char> bytes(static_cast<std::size_t>(width) * height * 3);
    for (auto _ : state) {
        std::memset(bytes.data(), 255, bytes.size());
        benchmark::DoNotOptimize(bytes.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK_CAPTURE(MemsetOfPicture, 2000x2000, 2000, 2000)->Name("BM_Memset/2000x2000");

// A large picture for print or a projector: 2000 x 2000, smooth curves, guides and labels traced
// at that size, painted antialiased from the recorded drawing.
void BM_RenderLarge(benchmark::State& state) {
    static TDraw3D* const view = [] {
        auto* v = new TDraw3D;
        v->SetImageSize(2000, 2000);
        return v;
    }();
    const TBox box = InitialBox();
    view->Projection = TProjection::Orthographic;
    view->Smooth = true;
    view->Guides = true;
    view->Labels = true;
    for (auto _ : state) {
        view->ClearImage(255, 255, 255);
        view->SetWindow(-4, 7, -7, 4);
        view->SetViewpoint(view->Eye, 20, 30, 9);
        view->DrawBox(box, 255, 0, 0);
        const QImage painted = PaintedPicture(view->Drawn, 2000, 2000, {true, 2});
        benchmark::DoNotOptimize(painted.constBits());
    }
}
BENCHMARK(BM_RenderLarge)->Name("BM_RenderLarge/2000x2000");

// What Start draws with the start-up window and view: the picture cleared, then the box.
void DrawStartUpView(TDraw3D& view, const TBox& box) {
    view.ClearImage(255, 255, 255);
    view.SetWindow(-4, 7, -7, 4);
    view.SetViewpoint(view.Eye, 20, 30, 9);
    view.DrawBox(box, 255, 0, 0);
    benchmark::ClobberMemory();
}

// The shared view back at the start-up choices, for the benchmarks after.
void ResetChoices(TDraw3D& view) {
    view.Projection = TProjection::Orthographic;
    view.Smooth = false;
    view.LensK = 0;
}

// The Start command in a chosen projection, with smooth curves off or on and the lens dial at k
// (used by the lens alone); guides stay off.
void StartCommandChosen(benchmark::State& state, TProjection projection, bool smooth,
                        double lensK) {
    TDraw3D& view = View();
    const TBox box = InitialBox();
    view.Projection = projection;
    view.Smooth = smooth;
    view.LensK = lensK;
    for (auto _ : state)
        DrawStartUpView(view, box);
    ResetChoices(view);
}

// The Start command as the program starts: the default projection, 21 samples.
void BM_StartCommand(benchmark::State& state) {
    StartCommandChosen(state, TProjection::Orthographic, false, 0);
}
BENCHMARK(BM_StartCommand);

// The lens dial's settings its Start is measured at: the five named lenses and the dial between
// them, where the tangent or sine of k theta is taken for every sample.
constexpr double kLensDial[] = {-1, -0.75, -0.5, -0.25, 0, 0.25, 0.5, 0.75, 1};

// A lens-dial step as the view window takes it when the slider moves: a new k, then the picture
// drawn again. Each step moves k by 0.05 through the whole dial and back.
void LensDialStep(benchmark::State& state, bool smooth) {
    TDraw3D& view = View();
    const TBox box = InitialBox();
    view.Projection = TProjection::Lens;
    view.Smooth = smooth;
    int step = 0;
    for (auto _ : state) {
        // 0 to 80 and back: k from -1 to 1 and back, 0.05 at a time.
        const int position = step < 40 ? step : 80 - step;
        step = (step + 1) % 80;
        view.LensK = -1 + position * 0.05;
        DrawStartUpView(view, box);
    }
    ResetChoices(view);
}

// BM_StartCommand/<projection>/<sampling> for every projection and both samplings, the lens
// as BM_StartCommand/lens/<k>/<sampling> at each setting of kLensDial; and the lens-dial step
// with either sampling.
void RegisterChosenStartCommands() {
    const auto sampling = [](bool smooth) { return smooth ? "/smooth" : "/21-samples"; };
    for (const TProjection projection : kProjections)
        for (const bool smooth : {false, true}) {
            const std::string name = std::string("BM_StartCommand/") + ProjectionName(projection);
            if (projection != TProjection::Lens) {
                benchmark::RegisterBenchmark((name + sampling(smooth)).c_str(), StartCommandChosen,
                                             projection, smooth, 0.0);
                continue;
            }
            for (const double k : kLensDial)
                benchmark::RegisterBenchmark(
                    (name + "/" + QString::number(k).toStdString() + sampling(smooth)).c_str(),
                    StartCommandChosen, projection, smooth, k);
        }
    for (const bool smooth : {false, true})
        benchmark::RegisterBenchmark(
            (std::string("BM_LensDialStep") + (smooth ? "/smooth" : "")).c_str(), LensDialStep,
            smooth);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterChosenStartCommands();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
