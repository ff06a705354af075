// Scenes of many boxes: a block of 1,000 boxes drawn as one scene, against 1,000 single-box
// draws (BM_DrawBox) and a clear, and against the memset.
#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

#include "Graph3d_2005.h"

namespace {

// A block of 10 x 10 x 10 boxes, each 0.4 wide, 0.5 apart, centred on the origin.
std::vector<TBox> Block() {
    std::vector<TBox> boxes;
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j)
            for (int k = 0; k < 10; ++k) {
                const double x = 0.5 * i - 2.45, y = 0.5 * j - 2.45, z = 0.5 * k - 2.45;
                TBox box;
                const double corners[4][2] = {{0, 0}, {0.4, 0}, {0.4, 0.4}, {0, 0.4}};
                for (int v = 0; v < 4; ++v) {
                    box.vertex[v] = {x + corners[v][0], y + corners[v][1], z, 1};
                    box.vertex[v + 4] = {x + corners[v][0], y + corners[v][1], z + 0.4, 1};
                }
                boxes.push_back(box);
            }
    return boxes;
}

// Clears and draws the block in the projection, with 21 samples or smooth curves.
void DrawBlock(benchmark::State& state, TProjection projection, bool smooth) {
    static TDraw3D* const view = [] {
        auto* v = new TDraw3D;
        v->SetImageSize(500, 500);
        return v;
    }();
    const std::vector<TBox> boxes = Block();
    const std::vector<std::uint32_t> colors(boxes.size(), 255);
    TDraw3D::TSceneView scene;
    scene.boxes = boxes.data();
    scene.boxColors = colors.data();
    scene.boxCount = static_cast<int>(boxes.size());
    view->Projection = projection;
    view->Smooth = smooth;
    for (auto _ : state) {
        view->ClearImage(255, 255, 255);
        view->SetWindow(-4, 7, -7, 4);
        view->SetViewpoint(view->Eye, 20, 30, 9);
        view->DrawScene(scene);
        benchmark::ClobberMemory();
    }
}
BENCHMARK_CAPTURE(DrawBlock, 1000, TProjection::Orthographic, false)->Name("BM_DrawBoxes/1000");
BENCHMARK_CAPTURE(DrawBlock, 1000 / smooth, TProjection::Equidistant, true)
    ->Name("BM_DrawBoxes/1000/smooth");

} // namespace
