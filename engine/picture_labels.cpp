#include "picture_labels.h"

#include "clipped_pen.h"
#include "extended_vector.h"

namespace {

// The picture's pixels are the unit squares around their picture coordinates.
constexpr long double kPixelHalf = 0.5L;
// A rough width of a letter, as a part of the size: the record has no font to measure with, and
// a side is changed only where this says the text would run off.
constexpr double kLetterWidth = 0.7;

// The side along one axis that keeps a text of this extent on [low, high], beside `at`: the one
// asked for unless only the other keeps it there.
int SideWithin(int side, long double at, double gap, double extent, long double low,
               long double high) {
    const long double after = at + gap + extent, before = at - gap - extent;
    if (side > 0 && after > high && before >= low)
        return -1;
    if (side < 0 && before < low && after <= high)
        return 1;
    if (side == 0 && at + extent / 2 > high && before >= low)
        return -1;
    if (side == 0 && at - extent / 2 < low && after <= high)
        return 1;
    return side;
}

} // namespace

double LabelSize(int width, int height) {
    const int shorter = width < height ? width : height;
    const double size = 12.0 * shorter / 500;
    return size < 8 ? 8 : size;
}

bool OnPicture(long double x, long double y, int width, int height) {
    return x >= -kPixelHalf && x <= width - kPixelHalf && y >= -kPixelHalf &&
           y <= height - kPixelHalf;
}

void RecordPointLabel(TDrawnPaths& drawn, const char* text, long double x, long double y, int width,
                      int height, int sideX, int sideY, double gap, std::uint32_t color) {
    if (!OnPicture(x, y, width, height))
        return;
    const double size = LabelSize(width, height);
    int letters = 0;
    for (const char* c = text; *c != 0; ++c)
        letters += (*c & 0xC0) != 0x80; // UTF-8 bytes that begin a character
    // Beside the anchor vertically the text spans the size; centred on it, half above and half
    // below.
    sideX =
        SideWithin(sideX, x, gap, kLetterWidth * size * letters, -kPixelHalf, width - kPixelHalf);
    sideY = SideWithin(sideY, y, gap, size, -kPixelHalf, height - kPixelHalf);
    drawn.AddLabel(text, static_cast<double>(x), static_cast<double>(y), sideX, sideY, gap, size,
                   color);
}

void RecordCurveLabel(TDrawnPaths& drawn, int firstPath, int endPath, int width, int height,
                      double towardX, double towardY, const char* text, int sideX, int sideY,
                      std::uint32_t color) {
    const long double left = -kPixelHalf, top = -kPixelHalf;
    const long double right = width - kPixelHalf, bottom = height - kPixelHalf;
    bool found = false;
    long double bestX = 0, bestY = 0, best = 0;
    const auto consider = [&](long double x, long double y) {
        // A clipped end may round to just beyond the picture's edge.
        x = x < left ? left : x > right ? right : x;
        y = y < top ? top : y > bottom ? bottom : y;
        const long double along = towardX * x + towardY * y;
        if (!found || along > best) {
            found = true;
            best = along;
            bestX = x;
            bestY = y;
        }
    };
    for (int p = firstPath; p < endPath && p < drawn.PathCount(); ++p) {
        const TDrawnPaths::Path& path = drawn.PathAt(p);
        for (int i = path.first + 1; i < path.first + path.count; ++i) {
            const TPoint2D& a = drawn.PointAt(i - 1);
            const TPoint2D& b = drawn.PointAt(i);
            long double u0, u1;
            if (!ClipFrom(a.x, a.y, b.x, b.y, left, top, right, bottom, u0, u1))
                continue;
            // Along a straight chord the farthest point is one of the ends of its part inside.
            const long double dx = static_cast<long double>(b.x) - a.x;
            const long double dy = static_cast<long double>(b.y) - a.y;
            consider(a.x + u0 * dx, a.y + u0 * dy);
            consider(a.x + u1 * dx, a.y + u1 * dy);
        }
    }
    if (found)
        RecordPointLabel(drawn, text, bestX, bestY, width, height, sideX, sideY,
                         LabelSize(width, height) / 4, color);
}

void RecordVertexLabels(const TPictureMapping& mapping, const TPoint3D& eye, TDrawnPaths& drawn,
                        int width, int height, const TBox& box) {
    long double xs[8], ys[8];
    bool shown[8];
    long double middleX = 0, middleY = 0;
    int count = 0;
    const TVector from = ToVector(eye);
    for (int v = 0; v < 8; ++v) {
        shown[v] = mapping.Pixel(mapping.ToFrame(ToVector(box.vertex[v]) - from), xs[v], ys[v]) &&
                   OnPicture(xs[v], ys[v], width, height);
        if (shown[v]) {
            middleX += xs[v];
            middleY += ys[v];
            ++count;
        }
    }
    if (count == 0)
        return;
    middleX /= count;
    middleY /= count;
    const double gap = LabelSize(width, height) / 4;
    // Images nearer each other than the gap would print their names over one another: such
    // vertices share one label at the first one's image, their names joined in order.
    int joinedTo[8];
    for (int v = 0; v < 8; ++v) {
        joinedTo[v] = v;
        for (int w = 0; w < v && joinedTo[v] == v; ++w)
            if (shown[w] && joinedTo[w] == w && shown[v]) {
                const long double dx = xs[v] - xs[w], dy = ys[v] - ys[w];
                if (dx * dx + dy * dy < static_cast<long double>(gap) * gap)
                    joinedTo[v] = w;
            }
    }
    for (int v = 0; v < 8; ++v) {
        if (!shown[v] || joinedTo[v] != v)
            continue;
        char names[TPathRecord::Label::kMaxText + 1] = {};
        int length = 0;
        for (int w = v; w < 8; ++w) {
            if (!shown[w] || joinedTo[w] != v)
                continue;
            for (const char* c = w == v ? "" : ", "; *c != 0; ++c)
                names[length++] = *c;
            for (const char* c = kVertexNames[w]; *c != 0; ++c)
                names[length++] = *c;
        }
        // Away from the middle of the images, to the nearest of eight sides; up and to the right
        // where a vertex lies on the middle.
        const long double dx = xs[v] - middleX, dy = ys[v] - middleY;
        const long double ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
        int sideX = 1, sideY = -1;
        if (ax + ay > 1e-9L) {
            // tan 22.5 degrees: an offset less than this part of the other is no side of its own.
            constexpr long double kSlope = 0.41421356237309504880L;
            sideX = ax < kSlope * ay ? 0 : dx > 0 ? 1 : -1;
            sideY = ay < kSlope * ax ? 0 : dy > 0 ? 1 : -1;
        }
        RecordPointLabel(drawn, names, xs[v], ys[v], width, height, sideX, sideY, gap,
                         kVertexLabelColor);
    }
}
