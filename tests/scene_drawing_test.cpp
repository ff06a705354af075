// Scenes of several boxes and grids: they are the single drawings laid over each other in order;
// the guides serve every box; a fault stops the drawing in the box where it happens. (DrawBox is
// the scene of one box, which the worked example's tests hold to its pixels.)
#include <cmath>
#include <string>
#include <vector>

#include "engine_fixture.h"

namespace {

constexpr std::uint32_t kRed = 255, kBlue = 65536u * 255, kGreen = 256u * 160;
constexpr std::uint32_t kGrey = 192 + 256u * 192 + 65536u * 192;

// The start-up box moved by (dx, dy, dz).
TBox MovedBox(double dx, double dy, double dz) {
    TBox box = InitialBox();
    for (TPoint3D& v : box.vertex) {
        v.x += dx;
        v.y += dy;
        v.z += dz;
    }
    return box;
}

// The start-up box turned by 45 degrees about the vertical through its centre.
TBox TurnedBox() {
    TBox box = InitialBox();
    const double c = std::sqrt(0.5);
    for (TPoint3D& v : box.vertex) {
        const double x = v.x - 2.5, y = v.y - 2.5;
        v.x = 2.5 + c * (x - y);
        v.y = 2.5 + c * (x + y);
    }
    return box;
}

class SceneDrawingTest : public ViewWindowTest {
protected:
    void TearDown() override {
        view.Projection = TProjection::Orthographic;
        view.Smooth = false;
        view.Guides = false;
        view.Labels = false;
    }
    std::vector<std::uint8_t> Bytes() const {
        const platform::Raster& raster = view.Image->Picture();
        std::vector<std::uint8_t> bytes;
        for (int y = 0; y < raster.Height(); ++y)
            bytes.insert(bytes.end(), raster.Row(y), raster.Row(y) + 3 * raster.Width());
        return bytes;
    }
    void Draw(const std::vector<TBox>& boxes, const std::vector<std::uint32_t>& colors,
              const std::vector<TGrid>& grids = {}, int named = 0) {
        const std::vector<std::uint32_t> gridColors(grids.size(), kGrey);
        TDraw3D::TSceneView scene;
        scene.grids = grids.data();
        scene.gridColors = gridColors.data();
        scene.gridCount = static_cast<int>(grids.size());
        scene.boxes = boxes.data();
        scene.boxColors = colors.data();
        scene.boxCount = static_cast<int>(boxes.size());
        scene.named = named;
        view.DrawScene(scene);
    }
};

// Several boxes and a grid, 21 samples in the default projection and smooth in equidistant: the
// picture is each one's own drawing laid over the others in order, grids first.
TEST_F(SceneDrawingTest, ManyThingsAreTheirSingleDrawingsInOrder) {
    const std::vector<TBox> boxes = {InitialBox(), MovedBox(-3, 2, 0), MovedBox(1, -4, 1)};
    const std::vector<std::uint32_t> colors = {kRed, kBlue, kGreen};
    const TGrid floor{TGridPlane::XY, -2.5, 1, 9};
    for (const bool smooth : {false, true}) {
        SetInitialView();
        view.Projection = smooth ? TProjection::Equidistant : TProjection::Orthographic;
        view.Smooth = smooth;
        // Each alone, laid over the last in order: a pixel takes the colour of the last one
        // that marks it.
        std::vector<std::uint8_t> expected(500 * 500 * 3, 255);
        const auto layOver = [&] {
            const std::vector<std::uint8_t> own = Bytes();
            for (std::size_t i = 0; i < own.size(); i += 3)
                if (own[i] != 255 || own[i + 1] != 255 || own[i + 2] != 255)
                    std::copy(own.begin() + static_cast<std::ptrdiff_t>(i),
                              own.begin() + static_cast<std::ptrdiff_t>(i) + 3,
                              expected.begin() + static_cast<std::ptrdiff_t>(i));
        };
        view.ClearImage(255, 255, 255);
        view.DrawGrid(floor, 192, 192, 192);
        layOver();
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            view.ClearImage(255, 255, 255);
            view.DrawBox(boxes[i], static_cast<std::uint8_t>(colors[i]),
                         static_cast<std::uint8_t>(colors[i] >> 8),
                         static_cast<std::uint8_t>(colors[i] >> 16));
            layOver();
        }
        view.ClearImage(255, 255, 255);
        Draw(boxes, colors, {floor});
        EXPECT_EQ(Bytes(), expected) << (smooth ? "smooth" : "21 samples");
        int blue = 0;
        for (int y = 0; y < 500; ++y)
            for (int x = 0; x < 500; ++x)
                blue += PixelIs(view.Image->Picture(), x, y, 0, 0, 255) ? 1 : 0;
        EXPECT_GT(blue, 300);
    }
}

// The guides serve every box: a box turned by 45 degrees adds the vanishing points of its two
// new directions, drawn once however many boxes share a direction.
TEST_F(SceneDrawingTest, GuidesShowEveryBoxsVanishingPoints) {
    SetInitialView();
    view.SetWindow(-40, 40, -40, 40);
    view.Projection = TProjection::Equidistant;
    view.Guides = true;
    Draw({InitialBox()}, {kRed});
    const int one = view.Drawn.CircleCount();
    view.ClearImage(255, 255, 255);
    Draw({InitialBox(), MovedBox(8, 0, 0), MovedBox(0, 9, 3)}, {kRed, kBlue, kGreen});
    EXPECT_EQ(view.Drawn.CircleCount(), one);
    view.ClearImage(255, 255, 255);
    Draw({InitialBox(), TurnedBox()}, {kRed, kBlue});
    // Equidistant shows every direction but straight behind: both of each new pair.
    EXPECT_EQ(view.Drawn.CircleCount(), one + 4);
}

// The eye on a vertex of the second box: the plain picture faults there, the first box stays
// drawn, the third is never drawn, and nothing is named.
TEST_F(SceneDrawingTest, AFaultStopsTheDrawingInItsBox) {
    view.SetWindow(-4, 7, -7, 4);
    view.SetViewpoint(view.Eye, 0, 0, 9);
    TBox faulting = InitialBox();
    faulting.vertex[6] = view.Eye;
    view.Labels = true;
    const std::string fault = FaultOf([&] {
        Draw({MovedBox(-9, 0, 0), faulting, MovedBox(-9, 0, 0)}, {kRed, kBlue, kGreen});
    });
    EXPECT_NE(fault, "no fault");
    EXPECT_EQ(view.Drawn.LabelCount(), 0);
    int red = 0, green = 0;
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 500; ++x) {
            red += IsRed({x, y}) ? 1 : 0;
            green += PixelIs(view.Image->Picture(), x, y, 0, 160, 0) ? 1 : 0;
        }
    EXPECT_GT(red, 100);
    EXPECT_EQ(green, 0);
}

} // namespace
