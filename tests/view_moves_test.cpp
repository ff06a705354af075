// The arithmetic of the gestures, checked by what it must keep: the world point under the
// pointer, the picture's proportions, and a way back.
#include <cmath>
#include <gtest/gtest.h>
#include <random>

#include "float_fault.h"
#include "view_moves.h"

namespace {

constexpr int kWidth = 500;
constexpr int kHeight = 500;

// World x shown at a picture column, world y at a picture row.
long double WorldX(const TWorldWindow& w, double column) {
    return w.x1 + column * (static_cast<long double>(w.x2) - w.x1) / kWidth;
}
long double WorldY(const TWorldWindow& w, double row) {
    return w.y2 - row * (static_cast<long double>(w.y2) - w.y1) / kHeight;
}

TEST(TurnedAngles, TurnByTheGivenDegreesWithoutClampingOrWrapping) {
    struct Case {
        TViewAngles from;
        long double right, down;
        TViewAngles to;
    };
    const Case cases[] = {
        {{20, 30}, 30, 0, {-10, 30}},     {{20, 30}, -30, 0, {50, 30}},
        {{20, 30}, 0, 20, {20, 50}},      {{20, 30}, 0, -20, {20, 10}},
        {{20, 80}, 0, 30, {20, 110}},     {{-170, -85}, 200, -10, {-370, -95}},
        {{0.5, 0}, 0.5L, 0.5L, {0, 0.5}}, {{1e300, 1e-300}, 0.5L, 0, {1e300, 1e-300}},
    };
    for (const Case& c : cases) {
        const TViewAngles to = TurnedAngles(c.from, c.right, c.down);
        EXPECT_EQ(to.alfa, c.to.alfa) << c.from.alfa << " turned by " << c.right;
        EXPECT_EQ(to.beta, c.to.beta) << c.from.beta << " turned by " << c.down;
    }
}

TEST(NotchFactor, WholeNotchesAreExactAndFractionsCompose) {
    EXPECT_EQ(NotchFactor(1.25L, 1), 1.25L);
    EXPECT_EQ(NotchFactor(1.25L, 2), 1.5625L);
    EXPECT_EQ(NotchFactor(1.25L, 0), 1.0L);
    EXPECT_EQ(NotchFactor(1.25L, -1), 0.8L);
    for (const double a : {0.125, 0.5, -0.25, 1.75})
        for (const double b : {0.25, -0.5, 2.0})
            EXPECT_NEAR(static_cast<double>(NotchFactor(1.1L, a) * NotchFactor(1.1L, b)),
                        static_cast<double>(NotchFactor(1.1L, a + b)), 1e-15)
                << a << " and " << b;
}

// Random windows, points and factors: the world point at the pointer stays there, the width
// shrinks by the factor, the derived top edge keeps the picture's proportions, and zooming
// back by the inverse factor returns the window up to rounding.
TEST(ZoomedWindow, KeepsThePointUnderThePointerAndThePicturesProportions) {
    std::mt19937_64 random(20261216);
    std::uniform_real_distribution<double> centre(-100, 100), scale(-6, 6), pixel(0, 500),
        notches(-4, 4);
    for (int n = 0; n < 2000; ++n) {
        const double width = std::pow(10.0, scale(random));
        const double x1 = centre(random), y1 = centre(random);
        const TWorldWindow window{x1, x1 + width, y1, y1 + width * (pixel(random) / 250 + 0.1)};
        const double column = pixel(random), row = pixel(random);
        const long double factor = NotchFactor(1.25L, notches(random));
        SCOPED_TRACE(testing::Message() << "case " << n << ": window " << x1 << " + " << width
                                        << ", point " << column << ", " << row);

        const TWorldWindow zoomed = ZoomedWindow(window, column, row, kWidth, kHeight, factor);
        const double tolerance = 1e-12 * (std::fabs(x1) + std::fabs(y1) + width);
        EXPECT_NEAR(static_cast<double>(WorldX(zoomed, column)),
                    static_cast<double>(WorldX(window, column)), tolerance);
        EXPECT_NEAR(static_cast<double>(WorldY(zoomed, row)),
                    static_cast<double>(WorldY(window, row)), tolerance);
        EXPECT_NEAR((zoomed.x2 - zoomed.x1) * static_cast<double>(factor), width, tolerance);
        EXPECT_NEAR(zoomed.y2 - zoomed.y1, (zoomed.x2 - zoomed.x1) * kHeight / kWidth, tolerance);

        // Back from a window with the derived proportions, which is what the panel draws.
        const TWorldWindow back = ZoomedWindow(zoomed, column, row, kWidth, kHeight, 1 / factor);
        EXPECT_NEAR(back.x1, window.x1, tolerance);
        EXPECT_NEAR(back.x2, window.x2, tolerance);
    }
}

TEST(ZoomedWindow, AboutAnEdgeKeepsThatEdgeExactly) {
    const TWorldWindow window{-4, 7, -7, 4};
    EXPECT_EQ(ZoomedWindow(window, 0, 250, kWidth, kHeight, 1.25L).x1, -4.0);
    EXPECT_EQ(ZoomedWindow(window, 250, kHeight, kWidth, kHeight, 1.25L).y1, -7.0);
    const TWorldWindow centred = ZoomedWindow(window, 250, 250, kWidth, kHeight, 1.25L);
    EXPECT_EQ(centred.x1, -2.9);
    EXPECT_EQ(centred.x2, 5.9);
    EXPECT_EQ(centred.y1, -5.9);
}

TEST(ViewMoves, ResultsBeyondTheRangeOfDoubleFaultWithOverflow) {
    const auto overflows = [](const auto& move) {
        try {
            move();
        } catch (const platform::FloatFault& fault) {
            return fault.kind() == platform::FaultKind::Overflow;
        }
        return false;
    };
    const TWorldWindow huge{-1e307, 1e307, -1e307, 1e307};
    EXPECT_TRUE(overflows([&] { ZoomedWindow(huge, 0, 0, kWidth, kHeight, 0.01L); }));
    EXPECT_TRUE(overflows([] { NearerDistance(1e308, 0.01L); }));
    EXPECT_TRUE(overflows([] { TurnedAngles({1.7e308, 0}, -1e308, 0); }));
    platform::ClearFaults();
}

} // namespace
