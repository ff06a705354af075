// Where a window's frame goes so that it lies on its screen's available area.
#include <QPoint>
#include <QRect>
#include <gtest/gtest.h>

#include "on_screen.h"

namespace {

TEST(OnScreenTopLeft, MovesAFrameAsLittleAsItMustAndKeepsItsTitleBarOnScreen) {
    // A screen of 1600 x 1000 device pixels at scale factor 2.
    const QRect screen(0, 0, 800, 500);
    // A second screen right of a first one of 1600 pixels, with a bar of 30 along its top.
    const QRect second(1600, 30, 1280, 770);
    struct Case {
        const char* what;
        QRect frame;
        QRect available;
        QPoint topLeft;
    };
    const Case cases[] = {
        {"fits: stays", {100, 50, 300, 200}, screen, {100, 50}},
        {"touches the right and bottom edges", {500, 300, 300, 200}, screen, {500, 300}},
        {"fills the area", {0, 0, 800, 500}, screen, {0, 0}},
        {"one pixel over the right edge", {501, 50, 300, 200}, screen, {500, 50}},
        {"off the right", {600, 50, 300, 200}, screen, {500, 50}},
        {"off the bottom", {100, 400, 300, 200}, screen, {100, 300}},
        {"off the left", {-40, 50, 300, 200}, screen, {0, 50}},
        {"title bar above the top", {100, -15, 300, 200}, screen, {100, 0}},
        {"off the right and the bottom", {400, 90, 502, 480}, screen, {298, 20}},
        // Larger than the area: the top and the left corner stay on screen.
        {"taller, from below the top", {300, 90, 502, 513}, screen, {298, 0}},
        {"taller, from above the top", {100, -30, 300, 600}, screen, {100, 0}},
        {"wider, from right of the left edge", {200, 50, 900, 200}, screen, {0, 50}},
        {"wider, from left of the left edge", {-200, 50, 900, 200}, screen, {0, 50}},
        {"larger both ways", {300, 90, 1000, 1000}, screen, {0, 0}},
        {"area off the origin: fits", {2000, 30, 300, 200}, second, {2000, 30}},
        {"area off the origin: off its right and bottom",
         {2800, 700, 300, 200},
         second,
         {2580, 600}},
        {"area off the origin: under its bar", {2000, 10, 300, 200}, second, {2000, 30}},
        {"area off the origin: left of it", {100, 100, 300, 200}, second, {1600, 100}},
        {"no area: stays", {900, 900, 300, 200}, QRect(), {900, 900}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::OnScreenTopLeft(c.frame, c.available), c.topLeft) << c.what;
}

} // namespace
