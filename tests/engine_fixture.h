#pragma once
// A view window set up as at start-up, with the control panel's initial parameters at hand.

#include <gtest/gtest.h>

#include "Graph3d_2005.h"
#include "float_fault.h"
#include "image_view.h"
#include "worked_example.h"

inline std::ostream& operator<<(std::ostream& out, const Pixel& p) {
    return out << "(" << p.x << ", " << p.y << ")";
}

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

    const std::uint8_t* PixelBytes(int x, int y) { return view.Image->Picture().Row(y) + 3 * x; }
    bool IsRed(Pixel p) {
        const std::uint8_t* b = PixelBytes(p.x, p.y);
        return b[0] == 0 && b[1] == 0 && b[2] == 255;
    }
    bool IsWhite(int x, int y) {
        const std::uint8_t* b = PixelBytes(x, y);
        return b[0] == 255 && b[1] == 255 && b[2] == 255;
    }
    int CountNotWhite() {
        int count = 0;
        for (int y = 0; y < 500; ++y)
            for (int x = 0; x < 500; ++x)
                count += !IsWhite(x, y);
        return count;
    }
    // The pixel at which sample i of the last drawn segment lies.
    Pixel SamplePixel(int i) {
        TPoint2D q;
        view.Project2D(view.SpherePoints[i], q);
        return {view.PixelX(q.x), view.PixelY(q.y)};
    }

    TDraw3D view;
};

// Runs an operation that must fault and returns the fault's text.
template <class F> std::string FaultOf(F&& operation) {
    try {
        operation();
    } catch (const platform::FloatFault& fault) {
        return fault.what();
    }
    return "no fault";
}
