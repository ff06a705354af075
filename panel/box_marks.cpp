#include "box_marks.h"

#include <cfenv>
#include <cmath>

#include "Graph3d_2005.h"

int VertexMarks(TDraw3D& view, const TBox& box, std::array<QPointF, 8>& at) {
    // The drawing's own faults are reported from their flags: a vertex without an image raises
    // none of them.
    std::fexcept_t flags;
    std::fegetexceptflag(&flags, FE_ALL_EXCEPT);
    TPoint2D pixels[8];
    bool shown[8];
    view.VertexPixels(box, pixels, shown);
    int count = 0;
    for (int v = 0; v < 8; ++v) {
        if (!shown[v])
            continue;
        const double column = pixels[v].x, row = pixels[v].y;
        // A mark far off the picture would only overflow the painter's coordinates.
        if (!std::isfinite(column) || !std::isfinite(row) || std::fabs(column) > 1e6 ||
            std::fabs(row) > 1e6)
            continue;
        at[static_cast<std::size_t>(count++)] = QPointF(column + 0.5, row + 0.5);
    }
    std::fesetexceptflag(&flags, FE_ALL_EXCEPT);
    return count;
}
