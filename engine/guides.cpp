#include "guides.h"

#include "picture_labels.h"
#include "segment_pieces.h"

namespace {

constexpr long double kPi = 3.14159265358979323846264338327950288L;
// Two directions of edges closer than this (the sine of their angle) share a vanishing point.
constexpr long double kSameDirection = 0x1p-30L;
// Vertices of the polygon drawn for a vanishing point's circle: its chords stray a tenth of a
// pixel from the circle.
constexpr int kCircleVertices = 16;
// cos(k * 22.5 degrees) for k = 0 to 4.
constexpr long double kCosines[5] = {1, 0.923879532511286756128L, 0.707106781186547524401L,
                                     0.382683432365089771728L, 0};

// The edges in the order their names are preferred for a family, each named from the vertex its
// family's first edge runs from.
constexpr struct {
    int edge;
    const char* name;
} kFamilyNames[12] = {{0, "AB"},   {3, "AD"},   {8, "AA'"},  {1, "BC"},   {2, "DC"},   {9, "BB'"},
                      {10, "CC'"}, {11, "DD'"}, {4, "A'B'"}, {7, "A'D'"}, {5, "B'C'"}, {6, "D'C'"}};

// The unit vector along edge `edge`, or zero for an edge of no length.
TVector EdgeDirection(const TBox& box, int edge) {
    const TVector step =
        ToVector(box.vertex[kEdges[edge][1]]) - ToVector(box.vertex[kEdges[edge][0]]);
    const long double length = Length(step);
    return length == 0 ? TVector{} : (1 / length) * step;
}

long double Abs(long double v) {
    return v < 0 ? -v : v;
}

// The cosine and sine of vertex k of the polygon.
void CircleVertex(int k, long double& c, long double& s) {
    const int quarter = k / 4, step = k % 4;
    const long double a = kCosines[step], b = kCosines[4 - step];
    const long double cs[4][2] = {{a, b}, {-b, a}, {-a, -b}, {b, -a}};
    c = cs[quarter][0];
    s = cs[quarter][1];
}

// Traces the circle from `first` to `last` split into `parts` equal arcs.
void TraceArcs(TCurveTracer& tracer, const TDirectionCurve& circle, long double first,
               long double last, int parts) {
    long double knots[5];
    for (int k = 0; k <= parts; ++k)
        knots[k] = k == parts ? last : first + (last - first) * k / parts;
    tracer.TraceAdaptive(circle, knots, parts + 1);
}

// The horizon: the image of every horizontal direction.
void DrawHorizon(const TPictureMapping& mapping, TCurveTracer& tracer) {
    // The picture's right direction is horizontal; the other horizontal unit vector is turned
    // towards the view, so that the parameter 0 is the horizontal direction nearest to it and
    // half a turn the one nearest to straight behind.
    const TVector& right = mapping.Right();
    TVector toward{-right.y, right.x, 0};
    const long double ahead = Dot(toward, mapping.Forward());
    if (ahead < 0)
        toward = -toward;
    const TDirectionCurve horizon{true, mapping.ToFrame(toward), mapping.ToFrame(right)};
    tracer.BeginCurve();
    switch (mapping.Projection()) {
    case TProjection::Orthographic:
        TraceArcs(tracer, horizon, -kPi, kPi, 4);
        break;
    case TProjection::Rectilinear: {
        // Only the half in front; when the view is (nearly) vertical the horizon lies at
        // infinity.
        const long double front = Abs(ahead);
        if (front <= 0x1p-30L)
            break;
        const long double cut = 0x1p-42L / front;
        TraceArcs(tracer, horizon, -kPi / 2 + cut, kPi / 2 - cut, 2);
        break;
    }
    case TProjection::Cylindrical:
    case TProjection::Equirectangular:
    case TProjection::Mercator:
    case TProjection::Panini: {
        // The horizon crosses the seam straight behind at half a turn either way; a (nearly)
        // vertical view puts the poles on it, where it breaks, and its image is left out.
        const long double front = Abs(ahead);
        if (front <= 0x1p-30L)
            break;
        long double end = kPi;
        long double cut = 0x1p-40L;
        if (mapping.Projection() == TProjection::Panini && mapping.PaniniD() <= 1) {
            // Only where cos lambda > -d: tan t = front tan lambda on the horizon.
            const long double d = mapping.PaniniD();
            end = atan2l(front * sqrtl(1 - d * d), -d);
            cut = 0x1p-42L / front;
        }
        if (end > cut)
            TraceArcs(tracer, horizon, -end + cut, end - cut, 4);
        break;
    }
    case TProjection::Lens: {
        const long double k = mapping.LensK();
        if (k > 0.5L) {
            // Only where cos theta = ahead cos t stays above the limit -c, as rectilinear's
            // (c = 0) only the half in front; the whole circle when it never falls that low.
            const long double c = -mapping.LensLimitCosine();
            const long double front = Abs(ahead);
            if (front <= c) {
                TraceArcs(tracer, horizon, -kPi, kPi, 4);
            } else if (front > 0x1p-30L) {
                const long double end = acosl(-c / front), cut = 0x1p-42L / front;
                TraceArcs(tracer, horizon, -end + cut, end - cut, 4);
            }
            break;
        }
        if (k < -0.5L) {
            // Folded where ahead cos t = -c, which the knots must hold.
            const long double c = -mapping.LensLimitCosine();
            const long double front = Abs(ahead);
            const long double pass = Abs(mapping.Forward().z);
            const long double cut = k > -1 && pass <= kThroughDistance
                                        ? 0x1p20L * (pass > 0x1p-62L ? pass : 0x1p-62L)
                                        : 0;
            if (front > c) {
                const long double fold = acosl(-c / front);
                const long double knots[5] = {-kPi + cut, -fold, 0, fold, kPi - cut};
                tracer.TraceAdaptive(horizon, knots, 5);
            } else {
                TraceArcs(tracer, horizon, -kPi + cut, kPi - cut, 4);
            }
            break;
        }
        [[fallthrough]];
    }
    case TProjection::Equisolid:
    case TProjection::Equidistant:
    case TProjection::Stereographic: {
        // A level view puts straight behind on the horizon, where its image breaks.
        const long double pass = Abs(mapping.Forward().z);
        const long double cut =
            pass <= kThroughDistance ? 0x1p20L * (pass > 0x1p-62L ? pass : 0x1p-62L) : 0;
        TraceArcs(tracer, horizon, -kPi + cut, kPi - cut, 4);
        break;
    }
    }
}

// The meridians every quarter turn in the projections by longitude: the images of the half great
// circles from pole to pole through the directions ahead, right, behind and left. Each is a
// straight vertical line, since the column depends on the longitude alone (in Panini's too); it
// runs from pole to pole in equirectangular and across the whole picture elsewhere, where the
// poles lie at infinity. The one straight behind lies on the seam, at both sides.
void DrawMeridians(const TPictureMapping& mapping, TClippedPen& pen, int height) {
    const TVector quarters[4] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};
    const long double radius = mapping.Radius();
    for (const TVector& v : quarters) {
        long double x, y;
        if (!mapping.World(v, x, y)) // Panini's behind and, at d = 0, beside the eye
            continue;
        long double column, top = -1, bottom = height + 1;
        if (mapping.Projection() == TProjection::Equirectangular) {
            mapping.ToPixel(x, radius * kPi / 2, column, top);
            mapping.ToPixel(x, -radius * kPi / 2, column, bottom);
        }
        const bool onSeam = mapping.Projection() != TProjection::Panini && v.z < 0;
        for (const long double worldX : {x, x - 2 * kPi * radius}) {
            long double row;
            mapping.ToPixel(worldX, 0, column, row);
            pen.Lift();
            pen.Chord(column, top, column, bottom);
            if (!onSeam)
                break;
        }
    }
}

// The small circle around a vanishing point at (x, y), drawn when it reaches into the picture.
void DrawVanishingPoint(TClippedPen& pen, TDrawnPaths& drawn, int width, int height, long double x,
                        long double y) {
    const long double r = kVanishingRadius;
    if (x < -r || x > width + r || y < -r || y > height + r)
        return;
    drawn.AddCircle(static_cast<double>(x), static_cast<double>(y), static_cast<double>(r),
                    kGuideColor);
    pen.Lift();
    long double px = x + r, py = y;
    for (int k = 1; k <= kCircleVertices; ++k) {
        long double c, s;
        CircleVertex(k % kCircleVertices, c, s);
        const long double qx = x + r * c, qy = y - r * s;
        pen.Chord(px, py, qx, qy);
        px = qx;
        py = qy;
    }
}

// The radius, in world units, of the circle onto which the projection spreads the direction
// straight behind the eye: R g(180 degrees) where that is a circle, 0 where it is not: a point
// (orthographic, and the lens at k = -1), at infinity (stereographic, the lens from k = 1/2) or
// without image (rectilinear, the projections by longitude).
long double RimRadius(const TPictureMapping& mapping) {
    const long double radius = Abs(mapping.Radius());
    switch (mapping.Projection()) {
    case TProjection::Equisolid:
        return 2 * radius;
    case TProjection::Equidistant:
        return kPi * radius;
    case TProjection::Lens: {
        const long double k = mapping.LensK();
        if (k <= -1 || k >= 0.5L)
            return 0;
        if (k == 0)
            return kPi * radius;
        return (k < 0 ? sinl(-k * kPi) / -k : tanl(k * kPi) / k) * radius;
    }
    default:
        return 0;
    }
}

// Draws the circle of this radius (world units) around the centre of the view, its chords within
// a fifth of a pixel of it: only the arc that can reach the picture, so that a circle of any size
// takes a bounded number of chords.
void DrawRim(const TPictureMapping& mapping, TClippedPen& pen, int width, int height,
             long double radius) {
    long double cx, cy, rx, ry, unused;
    mapping.ToPixel(0, 0, cx, cy);
    mapping.ToPixel(radius, 0, rx, unused);
    mapping.ToPixel(0, radius, unused, ry);
    rx = Abs(rx - cx);
    ry = Abs(cy - ry);
    // The picture with a pixel's room, its corners as seen from the centre.
    const long double left = -1.5L, top = -1.5L, right = width + 0.5L, bottom = height + 0.5L;
    const long double corners[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    long double farthest = 0;
    for (const auto& corner : corners) {
        const long double dx = corner[0] - cx, dy = corner[1] - cy;
        const long double d = sqrtl(dx * dx + dy * dy);
        farthest = d > farthest ? d : farthest;
    }
    const long double least = rx < ry ? rx : ry, most = rx > ry ? rx : ry;
    // A circle too small to divide by, or wholly outside the picture.
    if (!(least > 0x1p-60L) || least > farthest)
        return;
    // The arc of parameters t, at (cx + rx cos t, cy - ry sin t), that the picture spans.
    // The whole circle from the top right, where its name goes.
    long double first = kPi / 4, last = kPi / 4 + 2 * kPi;
    if (cx < left || cx > right || cy < top || cy > bottom) {
        const long double towards =
            atan2l((cy - (top + bottom) / 2) / ry, ((left + right) / 2 - cx) / rx);
        long double low = kPi, high = -kPi;
        for (const auto& corner : corners) {
            long double t = atan2l((cy - corner[1]) / ry, (corner[0] - cx) / rx) - towards;
            t = t > kPi ? t - 2 * kPi : t < -kPi ? t + 2 * kPi : t;
            low = t < low ? t : low;
            high = t > high ? t : high;
        }
        first = towards + low;
        last = towards + high;
    }
    // A chord over the angle delta strays most (1 - cos(delta / 2)) = 2 sin^2(delta / 4) times
    // the radius from the circle.
    constexpr long double kStray = 0.2L;
    const long double delta = most > kStray / 2 ? 4 * asinl(sqrtl(kStray / (2 * most))) : kPi / 4;
    constexpr int kMostChords = 65536;
    const long double wanted = ceill((last - first) / delta);
    const int chords = wanted < 8             ? 8
                       : wanted > kMostChords ? kMostChords
                                              : static_cast<int>(wanted);
    pen.Lift();
    long double c, s;
    CosSin(first, c, s);
    long double px = cx + rx * c, py = cy - ry * s;
    for (int k = 1; k <= chords; ++k) {
        CosSin(k == chords ? last : first + (last - first) * k / chords, c, s);
        const long double qx = cx + rx * c, qy = cy - ry * s;
        pen.Chord(px, py, qx, qy);
        px = qx;
        py = qy;
    }
}

// The vanishing point of the directions at a pole of equirectangular, which that projection
// shows as the whole edge of its image, the top (`top`) or the bottom: drawn as that line and,
// given a name, named where it passes over the centre, or as near to it as it lies on the picture.
void DrawPoleLine(const TPictureMapping& mapping, TClippedPen& pen, platform::Canvas& canvas,
                  TDrawnPaths& drawn, int width, int height, bool top, const char* name) {
    const long double radius = mapping.Radius();
    const long double latitude = (top ? kPi : -kPi) / 2 * radius;
    long double left, right, row, centre;
    mapping.ToPixel(-kPi * radius, latitude, left, row);
    mapping.ToPixel(kPi * radius, latitude, right, row);
    mapping.ToPixel(0, latitude, centre, row);
    // The world window's edges lie on the picture's outer edges, a half pixel beyond its first
    // and last rows' centres: a pole up to a pixel beyond a row's centre is drawn on that row, so
    // that the picture of the whole image shows both poles.
    if (row > height - 1 && row < height)
        row = height - 1;
    else if (row < 0 && row > -1)
        row = 0;
    pen.Start(canvas, drawn, width, height, kGuideColor);
    pen.Lift();
    pen.Chord(left, row, right, row);
    pen.Start(canvas, drawn, width, height, kGuideColor, false);
    if (!name)
        return;
    if (left > right) {
        const long double swap = left;
        left = right;
        right = swap;
    }
    // Within the line and on the picture.
    const long double least = left > -0.5L ? left : -0.5L;
    const long double most = right < width - 0.5L ? right : width - 0.5L;
    if (least > most)
        return;
    const long double at = centre < least ? least : centre > most ? most : centre;
    // Inside the image: below the top line, above the bottom one, or on the same side of the row
    // as the picture's middle.
    RecordPointLabel(drawn, name, at, row, width, height, 1, row < height / 2.0L ? 1 : -1,
                     LabelSize(width, height) / 4, kGuideLabelColor);
}

} // namespace

void DrawGuides(const TPictureMapping& mapping, TCurveTracer& tracer, TClippedPen& pen,
                platform::Canvas& canvas, TDrawnPaths& drawn, int width, int height,
                const TBox* boxes, int count, bool labels) {
    pen.Start(canvas, drawn, width, height, kGuideColor);
    tracer.Start(mapping, pen);
    const int horizonFirst = drawn.PathCount();
    DrawHorizon(mapping, tracer);
    const int circleFirst = drawn.PathCount();
    // The circle is left out of the cylindrical projections, where it would break at the poles.
    if (mapping.Projection() != TProjection::Rectilinear && !IsCylindrical(mapping.Projection()) &&
        !(mapping.Projection() == TProjection::Lens && mapping.LensK() >= 1)) {
        // The directions at right angles to the view: one circle around the centre.
        tracer.BeginCurve();
        TraceArcs(tracer, TDirectionCurve{true, {1, 0, 0}, {0, 1, 0}}, 0, 2 * kPi, 4);
    }
    if (labels) {
        // The horizon named where it leaves the picture on the right, or ends short of it; the
        // circle towards the top right, inside it.
        const int circleEnd = drawn.PathCount();
        RecordCurveLabel(drawn, horizonFirst, circleFirst, width, height, 1, 0, "horizon", -1, -1,
                         kGuideLabelColor);
        RecordCurveLabel(drawn, circleFirst, circleEnd, width, height, 1, -1, "90\xC2\xB0", -1, 1,
                         kGuideLabelColor);
    }

    // The rim, where the projection spreads the direction straight behind over a circle.
    if (const long double rim = RimRadius(mapping); rim > 0) {
        const int rimFirst = drawn.PathCount();
        DrawRim(mapping, pen, width, height, rim);
        if (labels)
            RecordCurveLabel(drawn, rimFirst, drawn.PathCount(), width, height, 1, -1,
                             "180\xC2\xB0", 1, -1, kGuideLabelColor);
    }

    // Not named: the horizon's name is enough to read them by.
    if (IsCylindrical(mapping.Projection()))
        DrawMeridians(mapping, pen, height);

    long double cx, cy;
    mapping.ToPixel(0, 0, cx, cy);
    pen.Lift();
    pen.Chord(cx - kCentreArm, cy, cx + kCentreArm, cy);
    pen.Lift();
    pen.Chord(cx, cy - kCentreArm, cx, cy + kCentreArm);

    // One pair of vanishing points, of a direction and its opposite, per direction of the edges.
    pen.Start(canvas, drawn, width, height, kGuideColor, false);
    TVector seen[kMaxVanishingDirections];
    int directions = 0;
    for (int index = 0; index < count * 12 && directions < kMaxVanishingDirections; ++index) {
        const TBox& box = boxes[index / 12];
        const int edge = index % 12;
        const TVector unit = EdgeDirection(box, edge);
        if (unit.x == 0 && unit.y == 0 && unit.z == 0)
            continue;
        bool known = false;
        for (int k = 0; k < directions && !known; ++k)
            known = Length(Cross(unit, seen[k])) <= kSameDirection;
        if (known)
            continue;
        seen[directions++] = unit;
        const char* const family = labels ? EdgeFamilyName(box, edge) : "";
        for (const long double sign : {1.0L, -1.0L}) {
            const TVector v = mapping.ToFrame(sign * unit);
            if (mapping.Projection() == TProjection::Equirectangular &&
                v.x * v.x + v.z * v.z <= kStraightBehind * kStraightBehind * (v.y * v.y)) {
                const TVector world = sign * unit;
                const bool vertical = world.x * world.x + world.y * world.y <=
                                      kStraightBehind * kStraightBehind * (world.z * world.z);
                DrawPoleLine(mapping, pen, canvas, drawn, width, height, v.y > 0,
                             !labels       ? nullptr
                             : !vertical   ? family
                             : world.z > 0 ? "zenith"
                                           : "nadir");
                continue;
            }
            long double x, y;
            if (!mapping.World(v, x, y))
                continue;
            // On the seam straight behind, a picture by longitude shows the direction at both
            // sides, half a turn to the right and to the left.
            const bool onSeam = IsCylindrical(mapping.Projection()) &&
                                mapping.Projection() != TProjection::Panini && v.z < 0 &&
                                Abs(v.x) <= 0x1p-50L * -v.z;
            const long double sides[2] = {x, x - (v.x < 0 ? -2 : 2) * kPi * mapping.Radius()};
            for (int side = 0; side < (onSeam ? 2 : 1); ++side) {
                const long double worldX = sides[side];
                long double column, row;
                mapping.ToPixel(worldX, y, column, row);
                DrawVanishingPoint(pen, drawn, width, height, column, row);
                if (labels)
                    RecordPointLabel(drawn, family, column, row, width, height, 1, -1,
                                     static_cast<double>(kVanishingRadius) +
                                         LabelSize(width, height) / 4,
                                     kGuideLabelColor);
            }
        }
    }
}

const char* EdgeFamilyName(const TBox& box, int edge) {
    const TVector unit = EdgeDirection(box, edge);
    if (Length(unit) == 0)
        return ""; // an edge of no length has no direction
    for (const auto& named : kFamilyNames) {
        const TVector other = EdgeDirection(box, named.edge);
        if (Length(other) != 0 && Length(Cross(unit, other)) <= kSameDirection)
            return named.name;
    }
    return ""; // not reached: the edge itself is among them
}
