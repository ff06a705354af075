#include "world_window.h"

#include "float_fault.h"
#include "number_text.h"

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
