#pragma once
// A view window set up as at start-up, with the control panel's initial parameters at hand.

#include <gtest/gtest.h>

#include "Graph3d_2005.h"
#include "float_fault.h"
#include "image_view.h"
#include "raster_check.h"
#include "worked_example.h"

inline std::ostream& operator<<(std::ostream& out, const Pixel& p) {
    return out << "(" << p.x << ", " << p.y << ")";
}

// The view window with the steps of the drawing open to the tests.
struct ExposedView : TDraw3D {
    using TDraw3D::DrawSegment;
    using TDraw3D::PicturePoint;
    using TDraw3D::PixelX;
    using TDraw3D::PixelY;
    using TDraw3D::Project2D;
    using TDraw3D::SphereProject;
};

class ViewWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        view.SetImageSize(500, 500);
        view.ClearImage(255, 255, 255);
        platform::ClearFaults();
    }

    // The worked example: window -4..7 by -7..4, angles 20 and 30 degrees, distance 9.
    void SetInitialView() {
        view.SetWindow(-4, 7, -7, 4);
        view.SetViewpoint(view.Eye, 20, 30, 9);
    }

    bool IsRed(Pixel p) { return IsRedAt(view.Image->Picture(), p.x, p.y); }
    bool IsWhite(int x, int y) { return IsWhiteAt(view.Image->Picture(), x, y); }
    int CountNotWhite() { return ::CountNotWhite(view.Image->Picture()); }
    // The pixel at which sample i of the last drawn segment lies.
    Pixel SamplePixel(int i) {
        TPoint2D q;
        view.Project2D(view.SpherePoints[i], q);
        return {view.PixelX(q.x), view.PixelY(q.y)};
    }

    ExposedView view;
};

// Whether a floating-point fault flag is left raised, for a later computation to trip over.
inline bool FaultFlagsPending() {
    return ((platform::detail::X87Status() | platform::detail::SseStatus()) &
            platform::detail::kFaults) != 0;
}

// The eye at distance 3 inside a box 40 units wide: every edge runs round it, across every seam,
// break and fold of the projections.
inline TBox LargeBoxAroundTheEye() {
    TBox box;
    const double corners[4][2] = {{-20, -17}, {23, -17}, {23, 19}, {-20, 19}};
    for (int i = 0; i < 4; ++i) {
        box.vertex[i] = {corners[i][0], corners[i][1], -6, 1};
        box.vertex[i + 4] = {corners[i][0], corners[i][1], 9, 1};
    }
    return box;
}

// Runs an operation that must fault and returns the fault's text.
template <class F> std::string FaultOf(F&& operation) {
    try {
        operation();
    } catch (const platform::FloatFault& fault) {
        return fault.what();
    }
    return "no fault";
}
