#include "world_window.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "float_fault.h"
#include "number_text.h"

namespace {
constexpr int kEdgeDigits = 6;
constexpr long double kEdgeTolerance = 1e-6L;
} // namespace

double ProportionalTop(double left, double right, double bottom, int width, int height) {
    const long double h = height;
    const long double w = width;
    return platform::Store(bottom + (h * (static_cast<long double>(right) - left)) / w);
}

std::string DerivedTopText(double left, double right, double bottom, int width, int height) {
    const double top = ProportionalTop(left, right, bottom, width, height);
    constexpr int kPanelSide = 500;
    return width == kPanelSide && height == kPanelSide ? platform::FixedText2(top)
                                                       : platform::ShortestText(top);
}

TWindowEdges FittedWindow(const TWindowEdges& set, int width, int height) {
    const long double w = static_cast<long double>(set.right) - set.left;
    const long double h = static_cast<long double>(set.top) - set.bottom;
    // World units per pixel: the larger of the two keeps the whole set window in sight.
    const long double perPixel = std::max(fabsl(w) / width, fabsl(h) / height);
    const long double halfWidth = std::copysign(perPixel * width, w) / 2;
    const long double halfHeight = std::copysign(perPixel * height, h) / 2;
    const long double centreX = (static_cast<long double>(set.left) + set.right) / 2;
    const long double centreY = (static_cast<long double>(set.bottom) + set.top) / 2;
    return {platform::Store(centreX - halfWidth), platform::Store(centreX + halfWidth),
            platform::Store(centreY - halfHeight), platform::Store(centreY + halfHeight)};
}

std::string WorldEdgeText(double value, long double width) {
    const long double tolerance = kEdgeTolerance * fabsl(width);
    for (int digits = kEdgeDigits; digits < 17; ++digits) {
        const std::string text = platform::RoundedText(value, digits);
        const std::optional<double> back = platform::TextToNumber(text);
        if (back && fabsl(static_cast<long double>(*back) - value) <= tolerance)
            return text;
    }
    return platform::ShortestText(value);
}
