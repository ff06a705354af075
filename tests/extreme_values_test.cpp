// The largest and smallest doubles, their negatives, the denormals and infinities, in boxes and
// grids of every size, through every projection with and without smooth curves and guides: a
// drawing either completes or stops with a floating-point fault, and one that cannot be drawn
// faults before it has touched the picture.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine_fixture.h"
#include "grid_lines.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kDenormal = std::numeric_limits<double>::denorm_min();
const double kExtremes[] = {DBL_MAX, -DBL_MAX,  1.7e308,   -1.7e308,   1e306,
                            DBL_MIN, -DBL_MIN,  kDenormal, -kDenormal, 0,
                            -0.0,    kInfinity, -kInfinity};

// The raster's bytes, to hold a picture against the same one later.
std::vector<unsigned char> Bytes(const platform::Raster& raster) {
    std::vector<unsigned char> bytes;
    for (int r = 0; r < raster.Height(); ++r)
        bytes.insert(bytes.end(), raster.Row(r), raster.Row(r) + 3 * raster.Width());
    return bytes;
}

class ExtremeValuesTest : public ViewWindowTest {
protected:
    // Draws the scene and returns the fault's text, or "" when it was drawn. Any other exception
    // fails the test; a drawing that completes leaves no fault flag behind.
    std::string Draw(const TGrid* grid, const TBox& box) {
        const std::uint32_t gray = 0xc0c0c0, red = 0xff;
        TDraw3D::TSceneView scene;
        scene.grids = grid;
        scene.gridColors = &gray;
        scene.gridCount = grid ? 1 : 0;
        scene.boxes = &box;
        scene.boxColors = &red;
        scene.boxCount = 1;
        scene.named = 0;
        try {
            view.DrawScene(scene);
        } catch (const platform::FloatFault& fault) {
            platform::ClearFaults();
            return fault.what();
        }
        EXPECT_FALSE(FaultFlagsPending());
        return "";
    }

    // Every projection, smooth or not, with guides and labels or without.
    template <class F> void InEveryView(F&& check) {
        for (const TProjection projection : kProjections)
            for (const bool smooth : {false, true})
                for (const bool guides : {false, true}) {
                    SCOPED_TRACE(std::string(ProjectionName(projection)) +
                                 (smooth ? " smooth" : "") + (guides ? " guides" : ""));
                    view.Projection = projection;
                    view.Smooth = smooth;
                    view.Guides = guides;
                    view.Labels = guides;
                    view.LensK = 0.25;
                    view.ClearImage(255, 255, 255);
                    SetInitialView();
                    check();
                }
    }
};

TEST_F(ExtremeValuesTest, BoxesOfExtremeCoordinatesDrawOrFault) {
    InEveryView([&] {
        for (const double value : kExtremes)
            for (int vertex = 0; vertex < 8; vertex += 5) {
                for (int axis = 0; axis < 3; ++axis) {
                    TBox box = InitialBox();
                    double* at[3] = {&box.vertex[vertex].x, &box.vertex[vertex].y,
                                     &box.vertex[vertex].z};
                    *at[axis] = value;
                    SCOPED_TRACE(testing::Message()
                                 << "vertex " << vertex << " axis " << axis << " = " << value);
                    const std::string fault = Draw(nullptr, box);
                    // Only an infinity has no image; the plain picture faults on the sphere's
                    // huge or tiny values as it always did.
                    if (!std::isfinite(value)) {
                        EXPECT_EQ(fault, "Invalid floating point operation");
                    } else if (!(view.Projection == TProjection::Orthographic && !view.Smooth)) {
                        EXPECT_EQ(fault, "");
                    }
                }
            }
    });
}

TEST_F(ExtremeValuesTest, GridsOfExtremeSpacingsCountsAndPlacesDrawOrFault) {
    const double spacings[] = {DBL_MAX, 1e308, 1e306, 1e300, DBL_MIN, kDenormal, 1};
    const int counts[] = {1, 2, 3, 1000};
    const double places[] = {DBL_MAX, -DBL_MAX, kDenormal, -2.5};
    InEveryView([&] {
        for (const double spacing : spacings) {
            for (const int count : counts) {
                for (const double at : places) {
                    const TGrid grid{TGridPlane::XY, at, spacing, count};
                    SCOPED_TRACE(testing::Message()
                                 << "spacing " << spacing << " count " << count << " at " << at);
                    const std::string fault = Draw(&grid, InitialBox());
                    if (!GridFits(grid)) {
                        EXPECT_EQ(fault, "Floating point overflow");
                    } else if (view.Projection != TProjection::Orthographic || view.Smooth) {
                        EXPECT_EQ(fault, "");
                    }
                }
            }
        }
    });
}

// The eye's distance and the world window at the extremes too: the window or the viewpoint may
// fault, as they always could; the drawing after them only draws or faults.
TEST_F(ExtremeValuesTest, ViewsOfExtremeDistancesAndWindowsDrawOrFault) {
    const double values[] = {DBL_MAX, -DBL_MAX, DBL_MIN, kDenormal, -kDenormal, 1e154, 0.5};
    const TGrid floor{TGridPlane::XY, -2.5, 1, 11};
    InEveryView([&] {
        for (const double value : values) {
            SCOPED_TRACE(testing::Message() << "value " << value);
            const std::string window = FaultOf([&] { view.SetWindow(-value, value, -4, 7); });
            const std::string viewpoint =
                FaultOf([&] { view.SetViewpoint(view.Eye, 20, 30, value); });
            platform::ClearFaults();
            if (window == "no fault" && viewpoint == "no fault")
                Draw(&floor, InitialBox());
            SetInitialView();
            const std::string distant = FaultOf([&] { view.SetWindow(-4, 7, -7, 4); });
            ASSERT_EQ(distant, "no fault");
            view.SetViewpoint(view.Eye, 20, 30, value);
            Draw(&floor, InitialBox());
        }
    });
}

TEST_F(ExtremeValuesTest, ShapesThatCannotBeDrawnFaultBeforeThePictureChanges) {
    const TGrid tooWide{TGridPlane::XY, -2.5, 1e306, 1000};
    TBox infinite = InitialBox();
    infinite.vertex[5].x = kInfinity;
    InEveryView([&] {
        const std::uint32_t gray = 0xc0c0c0, red = 0xff;
        const TBox boxes[2] = {InitialBox(), infinite};
        const std::uint32_t colors[2] = {red, red};
        TDraw3D::TSceneView scene;
        scene.grids = &tooWide;
        scene.gridColors = &gray;
        scene.gridCount = 1;
        scene.boxes = boxes;
        scene.boxColors = colors;
        scene.boxCount = 1;
        const std::vector<unsigned char> before = Bytes(view.Image->Picture());
        EXPECT_EQ(FaultOf([&] { view.CheckScene(scene); }), "Floating point overflow");
        EXPECT_EQ(FaultOf([&] { view.DrawScene(scene); }), "Floating point overflow");
        EXPECT_EQ(view.Drawn.PathCount(), 0);
        scene.gridCount = 0;
        scene.boxCount = 2;
        if (view.Projection != TProjection::Orthographic || view.Smooth) {
            EXPECT_EQ(FaultOf([&] { view.CheckScene(scene); }), "Invalid floating point operation");
            EXPECT_EQ(FaultOf([&] { view.DrawScene(scene); }), "Invalid floating point operation");
            EXPECT_EQ(view.Drawn.PathCount(), 0);
        } else {
            // The plain picture draws the first box and faults in the second, as it always did.
            EXPECT_NO_THROW(view.CheckScene(scene));
        }
        EXPECT_TRUE(Bytes(view.Image->Picture()) == before);
        platform::ClearFaults();
    });
}

// The mapping's own entry points answer "no image" for a direction that is not finite, as the
// marks and names of a box's vertices ask it.
TEST_F(ExtremeValuesTest, VerticesAtInfinityHaveNoImage) {
    InEveryView([&] {
        TBox box = InitialBox();
        box.vertex[1].y = -kInfinity;
        TPoint2D pixels[8];
        bool shown[8];
        view.VertexPixels(box, pixels, shown);
        EXPECT_FALSE(shown[1]);
        EXPECT_TRUE(shown[0] || view.Projection == TProjection::Rectilinear);
        EXPECT_FALSE(FaultFlagsPending());
        platform::ClearFaults();
    });
}

} // namespace
