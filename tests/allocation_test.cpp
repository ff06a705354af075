// Drawing allocates nothing: every allocation of the process is counted while the engine does
// its part of a Start command.
#include <atomic>
#include <cstdlib>
#include <new>

#include "box_marks.h"
#include "fit_to_window.h"
#include "panel_fixture.h"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
} // namespace

void* operator new(std::size_t size) {
    if (gCounting.load(std::memory_order_relaxed))
        gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// Qt allocates some of its memory without exceptions; that is counted too, and freed by the same
// delete, which a sanitizer checks against the new that made it.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (gCounting.load(std::memory_order_relaxed))
        gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

void EngineWork() {
    Draw3D->ClearImage(255, 255, 255);
    Draw3D->SetWindow(Draw3D->X1, Draw3D->X2, Draw3D->Y1, Draw3D->Y2);
    Draw3D->SetViewpoint(Draw3D->Eye, Alfa, Beta, Draw3D->Distance);
    Draw3D->DrawBox(Box, 255, 0, 0);
}

// How many allocations the engine's work makes, done `times` over.
long AllocationsOfEngineWork(int times) {
    gAllocations = 0;
    gCounting = true;
    for (int n = 0; n < times; ++n)
        EngineWork();
    gCounting = false;
    return gAllocations.load();
}

// The engine's own work allocates nothing. Qt's one request for a repaint, made by the first
// change after a paint, is the toolkit's and is counted apart.
TEST_F(PanelTest, EngineWorkOfAStartCommandAllocatesNothing) {
    ClickStart(); // lets Qt set up whatever it keeps for painting
    QCoreApplication::processEvents();

    const long withRepaintRequest = AllocationsOfEngineWork(100);
    // However many lines are drawn, the repaint is asked for once: a handful of allocations
    // inside Qt, not one per line or per command.
    EXPECT_LE(withRepaintRequest, 4);

    EXPECT_EQ(AllocationsOfEngineWork(100), 0);
    EXPECT_TRUE(IsRed(182, 257)); // the work was done
}

} // namespace

namespace {

// The other projections, smooth curves, guides and labels draw in fixed storage too: the names
// are recorded, not painted, by the engine.
TEST_F(PanelTest, EngineWorkInEveryProjectionAllocatesNothing) {
    ClickStart();
    QCoreApplication::processEvents();
    for (const TProjection projection : kProjections) {
        for (const bool smooth : {false, true}) {
            Draw3D->Projection = projection;
            Draw3D->Smooth = smooth;
            Draw3D->Guides = true;
            Draw3D->Labels = true;
            EngineWork(); // the repaint request after the last paint, if any
            EXPECT_EQ(AllocationsOfEngineWork(20), 0)
                << ProjectionName(projection) << ", smooth " << smooth;
            EXPECT_GT(Draw3D->Drawn.LabelCount(), 0);
        }
    }
    Draw3D->Projection = TProjection::Orthographic;
    Draw3D->Smooth = false;
    Draw3D->Guides = false;
    Draw3D->Labels = false;
}

} // namespace

namespace {

// A picture fitted to the window gets its raster when its size changes; drawing into it then
// allocates nothing, at any size.
TEST_F(PanelTest, EngineWorkAtAFittedSizeAllocatesNothing) {
    auto* fit = new TFitToWindow(*panel, *Draw3D, Draw3D);
    fit->SetOn(true);
    ClickStart();
    for (const QSize size : {QSize(1920, 1080), QSize(333, 777), QSize(1024, 768)}) {
        Draw3D->resize(size);
        QCoreApplication::processEvents();
        ASSERT_EQ(Draw3D->Image->Picture().Width(), size.width());
        EngineWork(); // the repaint request after the last paint, if any
        EXPECT_EQ(AllocationsOfEngineWork(20), 0) << size.width() << " x " << size.height();
        EXPECT_GT(CountNotWhite(Draw3D->Image->Picture()), 0);
    }
}

} // namespace

namespace {

// Finding where the current box's vertices are marked, after every drawing of the view, allocates
// nothing either, in every projection.
TEST_F(PanelTest, MarkingTheCurrentBoxAllocatesNothing) {
    ClickStart();
    QCoreApplication::processEvents();
    for (const TProjection projection : kProjections) {
        Draw3D->Projection = projection;
        EngineWork();
        std::array<QPointF, 8> at{};
        int marks = 0;
        gAllocations = 0;
        gCounting = true;
        for (int n = 0; n < 20; ++n)
            marks = VertexMarks(*Draw3D, Box, at);
        gCounting = false;
        EXPECT_EQ(gAllocations.load(), 0) << ProjectionName(projection);
        EXPECT_GT(marks, 0) << ProjectionName(projection);
    }
    Draw3D->Projection = TProjection::Orthographic;
}

} // namespace
