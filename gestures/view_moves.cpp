#include "view_moves.h"

#include <cmath>

#include "float_fault.h"

using platform::Store;

TViewAngles TurnedAngles(TViewAngles angles, long double rightDegrees, long double downDegrees) {
    platform::ClearFaults();
    return {Store(angles.alfa - rightDegrees), Store(angles.beta + downDegrees)};
}

long double NotchFactor(long double factor, double notches) {
    platform::ClearFaults();
    const long double power = powl(factor, notches);
    platform::CheckAllFaults();
    return power;
}

// Column c shows world x = x1 + c (x2 - x1) / width and row r world y = y2 - r (y2 - y1) / height.
// The new window keeps the point (c, r) on the same world point with 1 / factor of the width,
// and with the height the panel derives from that width.
TWorldWindow ZoomedWindow(const TWorldWindow& window, double column, double row, int width,
                          int height, long double factor) {
    platform::ClearFaults();
    const long double w = width, h = height;
    const long double oldWidth = static_cast<long double>(window.x2) - window.x1;
    const long double oldHeight = static_cast<long double>(window.y2) - window.y1;
    const long double x = window.x1 + column * oldWidth / w;
    const long double y = window.y2 - row * oldHeight / h;
    TWorldWindow zoomed;
    zoomed.x1 = Store(x - column * oldWidth / (w * factor));
    zoomed.x2 = Store(x + (w - column) * oldWidth / (w * factor));
    const long double newHeight = (h * (static_cast<long double>(zoomed.x2) - zoomed.x1)) / w;
    zoomed.y1 = Store(y - (h - row) * newHeight / h);
    zoomed.y2 = Store(zoomed.y1 + newHeight);
    return zoomed;
}

double NearerDistance(double distance, long double factor) {
    platform::ClearFaults();
    return Store(distance / factor);
}
