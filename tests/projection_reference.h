#pragma once
// The projections as their defining formulas, R g(theta) (x, y) / rho with theta from atan2 and g
// by its trigonometric definition, or the cylindrical ones from longitude and latitude by atan2,
// computed apart from the engine's own algebraic forms: the true image that the engine's
// pictures are checked against.

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "Graph3d_2005.h"

struct ReferencePoint {
    long double x = 0; // pixel column before rounding
    long double y = 0; // pixel row before rounding
    long double t = 0; // parameter along the segment, where it comes from one
};

class ReferenceProjection {
public:
    // Takes the eye, axes and pixel mapping the view holds now.
    ReferenceProjection(const TDraw3D& view, TProjection projection)
        : projection_(projection), paniniD_(view.PaniniD), lensK_(view.LensK), scaleX_(view.ScaleX),
          scaleY_(view.ScaleY), shiftX_(view.ShiftX), shiftY_(view.ShiftY) {
        eye_[0] = view.Eye.x;
        eye_[1] = view.Eye.y;
        eye_[2] = view.Eye.z;
        const long double right[3] = {view.AxisX.x, view.AxisY.x, view.AxisZ.x};
        const long double up[3] = {view.AxisX.y, view.AxisY.y, view.AxisZ.y};
        const long double distance =
            std::sqrt(eye_[0] * eye_[0] + eye_[1] * eye_[1] + eye_[2] * eye_[2]);
        radius_ = distance - 1;
        for (int i = 0; i < 3; ++i) {
            right_[i] = right[i];
            up_[i] = up[i];
            forward_[i] = -eye_[i] / distance;
        }
    }

    // g(theta), or nothing where the projection does not define it; k is the lens dial's.
    static std::optional<long double> G(TProjection projection, long double theta,
                                        long double k = 0) {
        switch (projection) {
        case TProjection::Lens:
            if (k > 0) {
                if (k * theta >= 1.57079632679489661923L)
                    return std::nullopt;
                return std::tan(k * theta) / k;
            }
            return k < 0 ? std::sin(-k * theta) / -k : theta;
        case TProjection::Orthographic:
            return std::sin(theta);
        case TProjection::Equisolid:
            return 2 * std::sin(theta / 2);
        case TProjection::Equidistant:
            return theta;
        case TProjection::Stereographic:
            if (theta >= 3.14159265358979323846L)
                return std::nullopt;
            return 2 * std::tan(theta / 2);
        case TProjection::Rectilinear:
            if (theta >= 1.57079632679489661923L)
                return std::nullopt;
            return std::tan(theta);
        default: // the cylindrical projections, which CylindricalWorld places
            break;
        }
        return std::nullopt;
    }

    // Picture-plane point in world units of the direction (x, y, z) in the view's frame in a
    // cylindrical projection, or nothing where it has none: at the poles and, in Panini's,
    // where cos lambda <= -d.
    std::optional<ReferencePoint> CylindricalWorld(long double x, long double y,
                                                   long double z) const {
        const long double level = std::hypot(x, z);
        if (level == 0)
            return std::nullopt;
        // Straight behind lies on the right-hand side of the seam, at half a turn.
        const long double lambda = std::atan2(x == 0 ? 0.0L : x, z);
        const long double phi = std::atan2(y, level);
        switch (projection_) {
        case TProjection::Cylindrical:
            return ReferencePoint{radius_ * lambda, radius_ * std::tan(phi)};
        case TProjection::Equirectangular:
            return ReferencePoint{radius_ * lambda, radius_ * phi};
        case TProjection::Mercator:
            return ReferencePoint{radius_ * lambda, radius_ * std::asinh(std::tan(phi))};
        case TProjection::Panini: {
            const long double below = paniniD_ + std::cos(lambda);
            if (!(below > 0))
                return std::nullopt;
            const long double s = (paniniD_ + 1) / below;
            return ReferencePoint{radius_ * s * std::sin(lambda), radius_ * s * std::tan(phi)};
        }
        default:
            return std::nullopt;
        }
    }

    // Picture-plane point in world units of the direction d from the eye.
    std::optional<ReferencePoint> WorldOfDirection(const long double d[3]) const {
        const long double x = Dot(d, right_), y = Dot(d, up_), z = Dot(d, forward_);
        if (IsCylindrical(projection_))
            return CylindricalWorld(x, y, z);
        const long double rho = std::hypot(x, y);
        const long double theta = std::atan2(rho, z);
        if (rho == 0 && z <= 0)
            return std::nullopt;
        const std::optional<long double> g = G(projection_, theta, lensK_);
        if (!g)
            return std::nullopt;
        if (rho == 0)
            return ReferencePoint{0, 0};
        return ReferencePoint{radius_ * *g * x / rho, radius_ * *g * y / rho};
    }

    // Pixel position of the point p of space.
    std::optional<ReferencePoint> PixelOf(const long double p[3]) const {
        const long double d[3] = {p[0] - eye_[0], p[1] - eye_[1], p[2] - eye_[2]};
        const std::optional<ReferencePoint> w = WorldOfDirection(d);
        if (!w)
            return std::nullopt;
        return ReferencePoint{scaleX_ * w->x + shiftX_, shiftY_ - scaleY_ * w->y};
    }

    // DenseSegment of each of the box's edges on a 500 x 500 picture, half a pixel apart.
    std::vector<ReferencePoint> DenseBox(const TBox& box) const {
        std::vector<ReferencePoint> image;
        for (const auto& edge : kEdges) {
            const std::vector<ReferencePoint> dense =
                DenseSegment(box.vertex[edge[0]], box.vertex[edge[1]], 500, 500, 0.5L);
            image.insert(image.end(), dense.begin(), dense.end());
        }
        return image;
    }

    // Pixel positions of the segment from a to b, sampled until neighbouring images inside the
    // region [-margin, width + margin] x [-margin, height + margin] lie at most `spacing`
    // pixels apart.
    std::vector<ReferencePoint> DenseSegment(const TPoint3D& a, const TPoint3D& b, int width,
                                             int height, long double spacing,
                                             long double margin = 8) const {
        std::vector<ReferencePoint> out;
        const auto at = [&](long double t) {
            const long double p[3] = {a.x + t * (static_cast<long double>(b.x) - a.x),
                                      a.y + t * (static_cast<long double>(b.y) - a.y),
                                      a.z + t * (static_cast<long double>(b.z) - a.z)};
            std::optional<ReferencePoint> q = PixelOf(p);
            if (q)
                q->t = t;
            return q;
        };
        const auto inside = [&](const std::optional<ReferencePoint>& q) {
            return q && q->x >= -margin && q->x <= width + margin && q->y >= -margin &&
                   q->y <= height + margin;
        };
        // Uniform steps, each halved where its ends are far apart and either end is inside.
        const int kSteps = 1024;
        std::optional<ReferencePoint> previous = at(0);
        for (int i = 1; i <= kSteps; ++i) {
            const long double t1 = static_cast<long double>(i) / kSteps;
            const std::optional<ReferencePoint> next = at(t1);
            Refine(at, inside, static_cast<long double>(i - 1) / kSteps, previous, t1, next,
                   spacing, 0, out);
            previous = next;
        }
        if (inside(previous))
            out.push_back(*previous);
        return out;
    }

private:
    static long double Dot(const long double a[3], const long double b[3]) {
        return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    }

    template <class At, class Inside>
    static void Refine(const At& at, const Inside& inside, long double t0,
                       const std::optional<ReferencePoint>& p, long double t1,
                       const std::optional<ReferencePoint>& q, long double spacing, int depth,
                       std::vector<ReferencePoint>& out) {
        const bool pIn = inside(p), qIn = inside(q);
        if (depth < 50 && (pIn || qIn || depth < 3)) {
            const bool close = p && q && std::hypot(p->x - q->x, p->y - q->y) <= spacing;
            if (!close) {
                const long double mid = (t0 + t1) / 2;
                const std::optional<ReferencePoint> m = at(mid);
                Refine(at, inside, t0, p, mid, m, spacing, depth + 1, out);
                Refine(at, inside, mid, m, t1, q, spacing, depth + 1, out);
                return;
            }
        }
        if (pIn)
            out.push_back(*p);
    }

    TProjection projection_;
    long double paniniD_;
    long double lensK_;
    long double eye_[3], right_[3], up_[3], forward_[3];
    long double radius_ = 0;
    long double scaleX_, scaleY_, shiftX_, shiftY_;
};

// Nearest distance to a curve given densely as points in order: the polyline through
// neighbouring points at most `spacing` apart (points farther apart lie on either side of a
// break), kept in buckets of one pixel.
class NearestCurve {
public:
    NearestCurve(const std::vector<ReferencePoint>& points, long double spacing, int width,
                 int height, int margin)
        : width_(width + 2 * margin), height_(height + 2 * margin), margin_(margin),
          buckets_(static_cast<std::size_t>(width_) * height_) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            const ReferencePoint& a = points[i];
            const ReferencePoint& b =
                i + 1 < points.size() &&
                        std::hypot(points[i + 1].x - a.x, points[i + 1].y - a.y) <= spacing * 1.01L
                    ? points[i + 1]
                    : a;
            const int x0 = Cell(std::min(a.x, b.x)), x1 = Cell(std::max(a.x, b.x));
            const int y0 = Cell(std::min(a.y, b.y)), y1 = Cell(std::max(a.y, b.y));
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    if (x >= 0 && x < width_ && y >= 0 && y < height_)
                        buckets_[static_cast<std::size_t>(y) * width_ + x].push_back({a, b});
        }
    }

    // Distance from (x, y) to the curve, looking `reach` buckets around; a large value when the
    // curve is not that near.
    long double Distance(long double x, long double y, int reach = 2) const {
        long double best = 1e30L;
        const int bx = Cell(x), by = Cell(y);
        for (int j = by - reach; j <= by + reach; ++j)
            for (int i = bx - reach; i <= bx + reach; ++i) {
                if (i < 0 || i >= width_ || j < 0 || j >= height_)
                    continue;
                for (const Piece& p : buckets_[static_cast<std::size_t>(j) * width_ + i])
                    best = std::min(best, FromPiece(p, x, y));
            }
        return best;
    }

private:
    struct Piece {
        ReferencePoint a, b;
    };
    int Cell(long double v) const { return static_cast<int>(std::floor(v)) + margin_; }
    static long double FromPiece(const Piece& p, long double x, long double y) {
        const long double dx = p.b.x - p.a.x, dy = p.b.y - p.a.y;
        const long double length2 = dx * dx + dy * dy;
        long double u = 0;
        if (length2 > 0)
            u = std::clamp(((x - p.a.x) * dx + (y - p.a.y) * dy) / length2, 0.0L, 1.0L);
        return std::hypot(p.a.x + u * dx - x, p.a.y + u * dy - y);
    }

    int width_, height_, margin_;
    std::vector<std::vector<Piece>> buckets_;
};

// The largest distance from the curve of a point of a recorded chord inside the width x height
// picture.
inline long double LargestStray(const TDrawnPaths& drawn, const NearestCurve& nearest, int width,
                                int height) {
    long double largest = 0;
    for (int k = 0; k < drawn.PathCount(); ++k) {
        const TDrawnPaths::Path& path = drawn.PathAt(k);
        for (int i = 1; i < path.count; ++i) {
            const TPoint2D& a = drawn.PointAt(path.first + i - 1);
            const TPoint2D& b = drawn.PointAt(path.first + i);
            for (int s = 0; s <= 16; ++s) {
                const long double x = a.x + (b.x - a.x) * s / 16.0L;
                const long double y = a.y + (b.y - a.y) * s / 16.0L;
                if (x >= 0 && x <= width && y >= 0 && y <= height)
                    largest = std::max(largest, nearest.Distance(x, y));
            }
        }
    }
    return largest;
}
