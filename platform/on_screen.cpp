#include "on_screen.h"

#include <algorithm>

namespace platform {

namespace {

// The start of a span of this length moved as little as needed into [areaStart, areaEnd); the
// span's own start wins over its end when it cannot lie there whole.
int SpanStartInside(int start, int length, int areaStart, int areaEnd) {
    return std::clamp(start, areaStart, std::max(areaStart, areaEnd - length));
}

} // namespace

QPoint OnScreenTopLeft(const QRect& frame, const QRect& available) {
    if (available.isEmpty())
        return frame.topLeft();
    // QRect's right and bottom are the last pixel inside, hence the ends from the sizes.
    return QPoint(SpanStartInside(frame.left(), frame.width(), available.left(),
                                  available.left() + available.width()),
                  SpanStartInside(frame.top(), frame.height(), available.top(),
                                  available.top() + available.height()));
}

} // namespace platform
