/*
 * Checks how a view window turns coordinates into pixels of a picture 500 wide and high. SetWindow
 * derives a scale and a shift per axis, and PixelX and PixelY use these four fields, so a window
 * is set before points are mapped, except in the test of the untouched state. Columns follow x *
 * ScaleX + ShiftX and rows ShiftY - y * ScaleY, so rows count down as y grows. A result that
 * cannot be computed or held ends in a fault, compared by its message.
 */
#include <limits>

#include "engine_fixture.h"

namespace {

constexpr char kInvalid[] = "Invalid floating point operation";
constexpr char kDivide[] = "Floating point division by zero";
constexpr char kOverflow[] = "Floating point overflow";
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST_F(ViewWindowTest, InitialWindowScalesAndShifts) {
    view.SetWindow(-4, 7, -7, 4);
    EXPECT_EQ(view.ScaleX, 500.0 / 11.0);
    EXPECT_EQ(view.ScaleY, 500.0 / 11.0);
    // ShiftX is minus the left edge times ScaleX, ShiftY the top edge times ScaleY; here both
    // factors are 4.
    EXPECT_EQ(view.ShiftX, 4 * view.ScaleX);
    EXPECT_EQ(view.ShiftY, 4 * view.ScaleY);
    EXPECT_DOUBLE_EQ(view.ShiftX, 181.8181818181818);
}

TEST_F(ViewWindowTest, PixelColumnsAndRowsOfTheInitialWindow) {
    view.SetWindow(-4, 7, -7, 4);
    const std::pair<double, int> columns[] = {{-4, 0},  {-1, 136}, {0, 182},        {2.5, 295},
                                              {5, 409}, {7, 500},  {1e7, 454545636}};
    for (const auto& [x, column] : columns)
        EXPECT_EQ(view.PixelX(x), column) << x;
    const std::pair<double, int> rows[] = {{4, 0}, {2.5, 68}, {0, 182}, {-1, 227}, {-7, 500}};
    for (const auto& [y, row] : rows)
        EXPECT_EQ(view.PixelY(y), row) << y;
    // 5e7 * 45.4545 is about 2.27e9, past the largest 32-bit int, 2147483647; 1e7 above still fits
    // and is not clipped.
    EXPECT_EQ(FaultOf([&] { view.PixelX(5e7); }), kInvalid);
    EXPECT_EQ(FaultOf([&] { view.PixelX(-5e7); }), kInvalid);
    EXPECT_EQ(FaultOf([&] { view.PixelY(5e7); }), kInvalid);
}

TEST_F(ViewWindowTest, HalfwayValuesRoundToEven) {
    view.SetWindow(0, 1000, 0, 1000);
    EXPECT_EQ(view.ScaleX, 0.5);
    EXPECT_EQ(view.ShiftY, 500);
    // The scale of 0.5 puts odd x midway between pixels: 3 gives 1.5 and 5 gives 2.5, both column
    // 2.
    const std::pair<double, int> columns[] = {{1, 0},  {3, 2},   {5, 2},     {7, 4},
                                              {-1, 0}, {-3, -2}, {999, 500}, {1001, 500}};
    for (const auto& [x, column] : columns)
        EXPECT_EQ(view.PixelX(x), column) << x;
    const std::pair<double, int> rows[] = {{1, 500}, {3, 498}, {999, 0}, {1001, 0}};
    for (const auto& [y, row] : rows)
        EXPECT_EQ(view.PixelY(y), row) << y;
}

TEST_F(ViewWindowTest, BeforeAnyWindowEveryPointMapsToZero) {
    for (const double v : {-1e300, -3.5, 0.0, 42.0, 1e300}) {
        EXPECT_EQ(view.PixelX(v), 0);
        EXPECT_EQ(view.PixelY(v), 0);
    }
}

TEST_F(ViewWindowTest, ReversedWindowMirrors) {
    view.SetWindow(7, -4, -7, 4);
    EXPECT_EQ(view.ScaleX, -500.0 / 11.0);
    EXPECT_DOUBLE_EQ(view.ShiftX, 318.1818181818182);
    EXPECT_EQ(view.PixelX(7), 0);
    EXPECT_EQ(view.PixelX(-4), 500);
    EXPECT_EQ(view.PixelX(0), 318);
}

// A fault stops SetWindow before the failing field is stored; earlier fields keep what they got.
TEST_F(ViewWindowTest, WindowFaultsLeaveTheFieldsAfterThemUnchanged) {
    struct Case {
        double x1, x2, y1, y2;
        const char* fault;
        int fieldsStored; // ScaleX, ScaleY, ShiftX, ShiftY in this order
    };
    const Case cases[] = {
        {1, 1, 0, 5, kDivide, 0},        {0, 5, 2, 2, kDivide, 1},
        {0, 1e-307, 0, 5, kOverflow, 0}, // 500 / 1e-307 is beyond double
        {0, 5, 0, 1e-307, kOverflow, 1}, {-kInf, 7, -7, 4, kInvalid, 2}, // ShiftX = infinity * 0
    };
    for (const Case& c : cases) {
        view.SetWindow(-4, 7, -7, 4);
        const double before[] = {view.ScaleX, view.ScaleY, view.ShiftX, view.ShiftY};
        EXPECT_EQ(FaultOf([&] { view.SetWindow(c.x1, c.x2, c.y1, c.y2); }), c.fault) << c.x2;
        const double after[] = {view.ScaleX, view.ScaleY, view.ShiftX, view.ShiftY};
        for (int i = c.fieldsStored; i < 4; ++i)
            EXPECT_EQ(after[i], before[i]) << "field " << i << " of case " << c.x2;
        // Only ScaleX is sure to differ: it becomes 100 or, for the infinite edge, 0. In that last
        // case ScaleY is stored too, but as the same 500 / 11.
        if (c.fieldsStored >= 1) {
            EXPECT_NE(after[0], before[0]);
        }
    }
}

} // namespace
