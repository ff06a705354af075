#pragma once
// Where a window's frame goes so that it lies on its screen: the least move that keeps it whole
// on the screen's available area, or, for a frame larger than that area, its title bar.

#include <QPoint>
#include <QRect>

namespace platform {

// The frame's new top-left inside the available area, both in the same (logical) pixels. Along
// each axis the frame moves only as far as it must to lie within the area; a frame longer than
// the area along an axis starts where the area starts, so its title bar (the top strip) and its
// left/top corner are on screen and it covers all of the area it can. With no area (an empty
// rectangle) the frame stays where it is.
QPoint OnScreenTopLeft(const QRect& frame, const QRect& available);

} // namespace platform
