#include "grid_lines.h"

#include <cmath>

namespace {

// A point of the grid's plane from its coordinates along the plane's first and second axes.
TPoint3D InPlane(const TGrid& grid, long double first, long double second) {
    const double u = static_cast<double>(first), v = static_cast<double>(second);
    switch (grid.plane) {
    case TGridPlane::YZ:
        return {grid.at, u, v, 1};
    case TGridPlane::XZ:
        return {u, grid.at, v, 1};
    case TGridPlane::XY:
        break;
    }
    return {u, v, grid.at, 1};
}

} // namespace

int GridLineCount(const TGrid& grid) {
    return grid.count > 0 ? 2 * grid.count : 0;
}

bool GridFits(const TGrid& grid) {
    if (!std::isfinite(grid.at) || !std::isfinite(grid.spacing))
        return false;
    const long double half = grid.count > 1 ? (grid.count - 1) / 2.0L * grid.spacing : 0;
    return std::fabs(half) <= 0x1p1023L;
}

void GridLine(const TGrid& grid, int index, TPoint3D& from, TPoint3D& to) {
    // Whole or half steps, exact, times the spacing: one rounding per coordinate, so that the
    // middle line of an odd count lies exactly on the axis and opposite lines mirror exactly.
    const long double spacing = grid.spacing;
    const long double half = (grid.count - 1) / 2.0L * spacing;
    const int k = index % grid.count;
    const long double across = (k - (grid.count - 1) / 2.0L) * spacing;
    if (index < grid.count) { // along the first axis
        from = InPlane(grid, -half, across);
        to = InPlane(grid, half, across);
    } else {
        from = InPlane(grid, across, -half);
        to = InPlane(grid, across, half);
    }
}
