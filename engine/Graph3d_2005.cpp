#include "Graph3d_2005.h"

#include <QFrame>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "float_fault.h"
#include "guides.h"
#include "image_view.h"
#include "segment_pieces.h"

using platform::Store;
using platform::StoreResult;

TDraw3D* Draw3D = nullptr;

namespace {
// pi and 1/180 as the extended values nearest to them.
constexpr long double kPi = 3.14159265358979323846264338327950288L;
constexpr long double kOneOver180 = 0.00555555555555555555555555555555555556L;

// Sample parameter: starts at 0, grows by 0.05 and stays in the loop while at most 1.05.
constexpr long double kSampleStep = 0.05L;
constexpr long double kSampleEnd = 1.05L;

// Edges as pairs of vertex indices in drawing order: base ring, top ring, uprights.
constexpr int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                               {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

long double Radians(double degrees) {
    return degrees * kPi * kOneOver180;
}
} // namespace

TDraw3D::TDraw3D(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("3-D View Window "));
    move(311, 91);
    resize(500, 500);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    Panel = new QFrame(this);
    Panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel->setLineWidth(1);
    Panel->setGeometry(0, 0, 500, 500);
    Image = new platform::ImageView(Panel);
    Image->setGeometry(1, 1, 498, 498);
    MemoryImage = new platform::ImageView(Panel);
    MemoryImage->setGeometry(1, 1, 498, 498);
    MemoryImage->hide();
}

void TDraw3D::SetImageSize(int width, int height) {
    Panel->resize(width, height);
    Image->Picture().Reset(width, height);
    Image->resize(width, height);
    Image->setVisible(true);
}

void TDraw3D::ClearImage(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    platform::Raster& raster = Image->Picture();
    // The control and its raster never differ in size; should they, only the common part is
    // written.
    const int height = std::min(Image->height(), raster.Height());
    const int width = std::min(Image->width(), raster.Width());
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(width);
    if (height > 0 && width > 0 && red == green && green == blue) {
        // A grey, white among them, is one byte repeated: a single fill when the rows carry no
        // padding and span the whole raster, which a 500-pixel row (1500 bytes) does.
        if (rowBytes == raster.BytesPerLine())
            std::memset(raster.Row(0), red, rowBytes * static_cast<std::size_t>(height));
        else
            for (int r = 0; r < height; ++r)
                std::memset(raster.Row(r), red, rowBytes);
    } else if (height > 0 && width > 0) {
        std::uint8_t* first = raster.Row(0);
        for (int c = 0; c < width; ++c) {
            first[3 * c] = blue;
            first[3 * c + 1] = green;
            first[3 * c + 2] = red;
        }
        // One row built, the others copied: the same bytes at the speed of a block copy.
        for (int r = 1; r < height; ++r)
            std::memcpy(raster.Row(r), first, rowBytes);
    }
    Drawn.Clear();
    Image->MarkForRepaint();
}

void TDraw3D::SetWindow(double x1, double x2, double y1, double y2) {
    platform::ClearFaults();
    const long double width = Image->width();
    const long double height = Image->height();
    ScaleX = Store(width / (static_cast<long double>(x2) - x1));
    ScaleY = Store(height / (static_cast<long double>(y2) - y1));
    ShiftX = Store(-static_cast<long double>(x1) * ScaleX);
    ShiftY = Store(static_cast<long double>(y2) * ScaleY);
}

long double TDraw3D::PictureX(double x) const {
    return static_cast<long double>(ScaleX) * x + ShiftX;
}

long double TDraw3D::PictureY(double y) const {
    return ShiftY - static_cast<long double>(ScaleY) * y;
}

std::int32_t TDraw3D::PixelX(double x) const {
    return platform::RoundToInt32(PictureX(x));
}

std::int32_t TDraw3D::PixelY(double y) const {
    return platform::RoundToInt32(PictureY(y));
}

// The eye lies at the given distance in the direction (cos a cos b, sin a cos b, sin b). The
// picture's right and up directions are Rt = (-sin a, cos a, 0) and
// Up = (-cos a sin b, -sin a sin b, cos b); each axis is the unit vector's pair of components on
// them. This holds for every finite angle, also at multiples of 90 degrees and below the
// horizon.
void TDraw3D::SetViewpoint(TPoint3D& eye, double alfa, double beta, double distance) {
    platform::ClearFaults();
    const long double a = Radians(alfa);
    const long double b = Radians(beta);
    const long double sinA = sinl(a), cosA = cosl(a);
    const long double sinB = sinl(b), cosB = cosl(b);
    platform::CheckAllFaults();
    eye.x = Store(cosB * (cosA * distance));
    eye.y = Store(cosB * (sinA * distance));
    eye.z = Store(sinB * distance);
    AxisX.x = Store(-sinA);
    AxisX.y = Store(-cosA * sinB);
    AxisY.x = Store(cosA);
    AxisY.y = Store(-sinA * sinB);
    AxisZ.x = 0;
    AxisZ.y = Store(cosB);
}

void TDraw3D::Project2D(TPoint3D p, TPoint2D& q) const {
    q.x = StoreResult(
        (static_cast<long double>(AxisX.x) * p.x + static_cast<long double>(AxisY.x) * p.y) +
        static_cast<long double>(AxisZ.x) * p.z);
    q.y = StoreResult(
        (static_cast<long double>(AxisX.y) * p.x + static_cast<long double>(AxisY.y) * p.y) +
        static_cast<long double>(AxisZ.y) * p.z);
}

// |Eye| - 1 as stored: the sphere's radius, signed (negative while the eye is inside the unit
// sphere).
long double TDraw3D::SphereRadius() const {
    const long double x = Eye.x, y = Eye.y, z = Eye.z;
    return StoreResult(sqrtl((x * x + y * y) + z * z) - 1);
}

void TDraw3D::SphereProject(TPoint3D p, TPoint3D& q) const {
    SphereProjectAt(SphereRadius(), p, q);
}

// A sample on the eye divides by zero (0 / 0, an invalid operation, when the radius is 0 too).
void TDraw3D::SphereProjectAt(long double radius, const TPoint3D& p, TPoint3D& q) const {
    const long double ex = Eye.x, ey = Eye.y, ez = Eye.z;
    const long double dx = ex - p.x, dy = ey - p.y, dz = ez - p.z;
    const long double d = sqrtl((dx * dx + dy * dy) + dz * dz);
    const long double k = StoreResult(radius / d);
    q.x = StoreResult((p.x - ex) * k + ex);
    q.y = StoreResult((p.y - ey) * k + ey);
    q.z = StoreResult((p.z - ez) * k + ez);
}

void TDraw3D::DrawSegment(TPoint3D p1, TPoint3D p2, std::uint8_t red, std::uint8_t green,
                          std::uint8_t blue) {
    // The radius depends on the eye alone: the same bits for every sample.
    const long double radius = SphereRadius();
    // t is accumulated, not i * 0.05: it runs 0, 0.05, ..., 1 + 2^-52, always 21 samples, so the
    // last sample is the second endpoint up to its last bit. The count bound never bites; it
    // keeps a changed step from writing past the buffers.
    int count = 0;
    for (double t = 0; t <= kSampleEnd && count < kBufferSize; t = StoreResult(t + kSampleStep)) {
        TPoint3D& sample = SpacePoints[count];
        sample.x = StoreResult((static_cast<long double>(p2.x) - p1.x) * t + p1.x);
        sample.y = StoreResult((static_cast<long double>(p2.y) - p1.y) * t + p1.y);
        sample.z = StoreResult((static_cast<long double>(p2.z) - p1.z) * t + p1.z);
        SphereProjectAt(radius, sample, SpherePoints[count]);
        ++count;
    }

    // Every sample is stored before the first pixel is painted.
    platform::Canvas& canvas = Image->GetCanvas();
    TPoint2D s;
    Project2D(SpherePoints[0], s);
    const std::uint32_t color = red + 256u * green + 65536u * blue;
    canvas.SetPenColor(color);
    // A sample is recorded once its pixel is formed, so that a fault part way leaves the record
    // ending where the picture does.
    long double x = PictureX(s.x);
    const std::int32_t startX = platform::RoundToInt32(x);
    long double y = PictureY(s.y);
    canvas.MoveTo(startX, platform::RoundToInt32(y));
    Drawn.Begin(static_cast<double>(x), static_cast<double>(y), color);
    for (int i = 1; i < count; ++i) {
        Project2D(SpherePoints[i], s);
        x = PictureX(s.x);
        const std::int32_t column = platform::RoundToInt32(x);
        y = PictureY(s.y);
        canvas.LineTo(column, platform::RoundToInt32(y));
        Drawn.Add(static_cast<double>(x), static_cast<double>(y));
    }
}

void TDraw3D::DrawBox(TBox box, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    platform::ClearFaults();
    if (Projection != TProjection::Orthographic || Smooth || Guides) {
        DrawBoxChosen(box, red, green, blue);
        return;
    }
    for (const auto& edge : kEdges)
        DrawSegment(box.vertex[edge[0]], box.vertex[edge[1]], red, green, blue);
}

void TDraw3D::PrepareMapping() {
    mapping_.Set(Projection, Eye, AxisX, AxisY, AxisZ, ScaleX, ScaleY, ShiftX, ShiftY);
    // Culling keeps a little beyond the picture, so that a line that leaves it is drawn as far
    // as its last pixels.
    const platform::Raster& raster = Image->Picture();
    mapping_.SetShownBox(-2, -2, raster.Width() + 2, raster.Height() + 2);
}

bool TDraw3D::PicturePoint(TPoint3D p, TPoint2D& q) {
    PrepareMapping();
    long double x, y;
    if (!mapping_.World(mapping_.ToFrame(ToVector(p) - ToVector(Eye)), x, y))
        return false;
    q.x = static_cast<double>(x);
    q.y = static_cast<double>(y);
    return true;
}

void TDraw3D::DrawBoxChosen(const TBox& box, std::uint8_t red, std::uint8_t green,
                            std::uint8_t blue) {
    PrepareMapping();
    platform::Canvas& canvas = Image->GetCanvas();
    const int width = Image->Picture().Width(), height = Image->Picture().Height();
    if (Guides)
        DrawGuides(mapping_, tracer_, pen_, canvas, Drawn, width, height, box);
    if (Projection == TProjection::Orthographic && !Smooth) {
        // The plain picture's edges, faults included.
        for (const auto& edge : kEdges)
            DrawSegment(box.vertex[edge[0]], box.vertex[edge[1]], red, green, blue);
        return;
    }

    // The same 21 parameters as DrawSegment's, the last one just above 1.
    double parameters[21];
    int count = 0;
    for (double t = 0; t <= kSampleEnd && count < 21; t = StoreResult(t + kSampleStep))
        parameters[count++] = t;
    const long double end = parameters[count - 1];

    pen_.Start(canvas, Drawn, width, height, red + 256u * green + 65536u * blue);
    tracer_.Start(mapping_, pen_);
    const TVector eye = ToVector(Eye);
    for (const auto& edge : kEdges) {
        const TVector first = ToVector(box.vertex[edge[0]]);
        const TDirectionCurve segment{false, mapping_.ToFrame(first - eye),
                                      mapping_.ToFrame(ToVector(box.vertex[edge[1]]) - first)};
        TPiece pieces[3];
        const int made = SegmentPieces(mapping_, segment.a, segment.b, end, pieces);
        tracer_.BeginCurve();
        for (int k = 0; k < made; ++k) {
            const TPiece& piece = pieces[k];
            if (Smooth) {
                const long double knots[3] = {piece.first, piece.folds ? piece.fold : piece.last,
                                              piece.last};
                tracer_.TraceAdaptive(segment, knots, piece.folds ? 3 : 2);
            } else {
                tracer_.TraceFixed(segment, piece.first, piece.last, parameters, count);
            }
        }
    }
}
