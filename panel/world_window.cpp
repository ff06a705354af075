/*
 * Scales the world window's width by height / width in long double, rounding to double only at
 * Store.
 */
#include "world_window.h"

#include "float_fault.h"

double ProportionalTop(double left, double right, double bottom, int width, int height) {
    const long double h = height;
    const long double w = width;
    return platform::Store(bottom + (h * (static_cast<long double>(right) - left)) / w);
}
