#include "Graph3d_2005.h"

#include <QFrame>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "float_fault.h"
#include "guides.h"
#include "image_view.h"
#include "picture_labels.h"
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

    // t is accumulated, not i * 0.05: it runs 0, 0.05, ..., 1 + 2^-52, always 21 samples, so the
    // last sample is the second endpoint up to its last bit. The count bound never bites; it
    // keeps a changed step from writing past the buffers.
    for (double t = 0; t <= kSampleEnd && sampleCount_ < kBufferSize;
         t = StoreResult(t + kSampleStep))
        sampleParameters_[sampleCount_++] = t;
}

void TDraw3D::CopyChoices(const TDraw3D& other) {
    Projection = other.Projection;
    Smooth = other.Smooth;
    Guides = other.Guides;
    Labels = other.Labels;
    PaniniD = other.PaniniD;
    LensK = other.LensK;
}

void TDraw3D::SetImageSize(int width, int height) {
    Panel->resize(width, height);
    Image->Picture().Reset(width, height);
    Image->resize(width, height);
    Image->setVisible(true);
}

bool TDraw3D::SetFitsWindow(bool fit) {
    fitsWindow_ = fit;
    if (fit)
        return FollowClientArea();
    // The place and size start-up gives the panel and the picture, below the header.
    Panel->setGeometry(0, headerHeight_, kFixedSide, kFixedSide);
    Image->move(1, 1);
    const platform::Raster& raster = Image->Picture();
    if (raster.Width() == kFixedSide && raster.Height() == kFixedSide &&
        Image->size() == QSize(kFixedSide, kFixedSide))
        return false;
    SetImageSize(kFixedSide, kFixedSide);
    return true;
}

void TDraw3D::SetHeaderHeight(int height) {
    headerHeight_ = height;
    Panel->move(0, height);
}

bool TDraw3D::FollowClientArea() {
    if (!fitsWindow_)
        return false;
    // The picture covers the panel's border too: white up to the window's edges, and down to
    // the header and the footer. At least a pixel high: a picture without pixels has no
    // proportions.
    const QRect client(0, headerHeight_, width(), std::max(1, height() - StripsHeight()));
    Panel->setGeometry(client);
    Image->move(0, 0);
    const platform::Raster& raster = Image->Picture();
    if (raster.Width() == client.width() && raster.Height() == client.height() &&
        Image->size() == client.size())
        return false;
    SetImageSize(client.width(), client.height());
    return true;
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

namespace {
// The double a value is stored as: faulting at once when kChecked, else as it comes, a fault
// left in the value as a NaN or an infinity.
template <bool kChecked> double Stored(long double value) {
    if constexpr (kChecked)
        return StoreResult(value);
    else
        return static_cast<double>(value);
}
template <bool kChecked> std::int32_t Rounded(long double value) {
    if constexpr (kChecked)
        return platform::RoundToInt32(value);
    else
        return platform::RoundToInt32Unchecked(value);
}
} // namespace

void TDraw3D::Project2D(TPoint3D p, TPoint2D& q) const {
    ProjectToPlane<true>(p, q);
}

template <bool kChecked> void TDraw3D::ProjectToPlane(const TPoint3D& p, TPoint2D& q) const {
    q.x = Stored<kChecked>(
        (static_cast<long double>(AxisX.x) * p.x + static_cast<long double>(AxisY.x) * p.y) +
        static_cast<long double>(AxisZ.x) * p.z);
    q.y = Stored<kChecked>(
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
    SphereProjectAt<true>(SphereRadius(), p, q);
}

// A sample on the eye divides by zero (0 / 0, an invalid operation, when the radius is 0 too).
template <bool kChecked>
void TDraw3D::SphereProjectAt(long double radius, const TPoint3D& p, TPoint3D& q) const {
    const long double ex = Eye.x, ey = Eye.y, ez = Eye.z;
    const long double dx = ex - p.x, dy = ey - p.y, dz = ez - p.z;
    const long double d = sqrtl((dx * dx + dy * dy) + dz * dz);
    const long double k = Stored<kChecked>(radius / d);
    q.x = Stored<kChecked>((p.x - ex) * k + ex);
    q.y = Stored<kChecked>((p.y - ey) * k + ey);
    q.z = Stored<kChecked>((p.z - ez) * k + ez);
}

template <bool kChecked>
void TDraw3D::PlaceSample(const TPoint3D& onSphere, TSamplePixel& at) const {
    TPoint2D s;
    ProjectToPlane<kChecked>(onSphere, s);
    const long double x = PictureX(s.x);
    at.column = Rounded<kChecked>(x);
    const long double y = PictureY(s.y);
    at.row = Rounded<kChecked>(y);
    at.x = static_cast<double>(x);
    at.y = static_cast<double>(y);
}

void TDraw3D::DrawSegment(TPoint3D p1, TPoint3D p2, std::uint8_t red, std::uint8_t green,
                          std::uint8_t blue) {
    // The radius depends on the eye alone: the same bits for every sample.
    const long double radius = SphereRadius();
    const std::uint32_t color = red + 256u * green + 65536u * blue;
    // Checking each value as it is stored costs nearly as much as forming it, so the segment is
    // first formed and placed without a check. Every fault on the way to a pixel leaves a NaN or
    // an infinity (the extended range holds every square and product of doubles) that rounds to
    // the integer indefinite, so a segment without one had no fault. A segment with one is
    // formed again from the start, each value checked as it is stored, and stops at exactly the
    // point where that fault happens; the flags pending then are its own, since every earlier
    // fault was thrown when it happened.
    if (TraceSegment<false>(p1, p2, radius, color))
        return;
    platform::ClearFaults();
    TraceSegment<true>(p1, p2, radius, color);
}

template <bool kChecked>
bool TDraw3D::TraceSegment(const TPoint3D& p1, const TPoint3D& p2, long double radius,
                           std::uint32_t color) {
    const int count = sampleCount_;
    for (int i = 0; i < count; ++i) {
        const double t = sampleParameters_[i];
        TPoint3D& sample = SpacePoints[i];
        sample.x = Stored<kChecked>((static_cast<long double>(p2.x) - p1.x) * t + p1.x);
        sample.y = Stored<kChecked>((static_cast<long double>(p2.y) - p1.y) * t + p1.y);
        sample.z = Stored<kChecked>((static_cast<long double>(p2.z) - p1.z) * t + p1.z);
        SphereProjectAt<kChecked>(radius, sample, SpherePoints[i]);
    }

    // Every sample is stored before the first pixel is painted. A sample is recorded once its
    // pixel is formed, so that a fault part way leaves the record ending where the picture does.
    platform::Canvas& canvas = Image->GetCanvas();
    canvas.SetPenColor(color);
    if constexpr (!kChecked) {
        bool faulted = false;
        for (int i = 0; i < count; ++i) {
            TSamplePixel& at = samplePixels_[i];
            PlaceSample<false>(SpherePoints[i], at);
            constexpr std::int32_t kIndefinite = std::numeric_limits<std::int32_t>::min();
            faulted |= (at.column == kIndefinite) | (at.row == kIndefinite);
        }
        if (faulted)
            return false;
    }
    for (int i = 0; i < count; ++i) {
        TSamplePixel& at = samplePixels_[i];
        if constexpr (kChecked)
            PlaceSample<true>(SpherePoints[i], at);
        if (i == 0) {
            canvas.MoveTo(at.column, at.row);
            Drawn.Begin(at.x, at.y, color);
        } else {
            canvas.LineTo(at.column, at.row);
            Drawn.Add(at.x, at.y);
        }
    }
    return true;
}

void TDraw3D::DrawBox(TBox box, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    const std::uint32_t color = red + 256u * green + 65536u * blue;
    TSceneView scene;
    scene.boxes = &box;
    scene.boxColors = &color;
    scene.boxCount = 1;
    scene.named = 0;
    DrawScene(scene);
}

void TDraw3D::CheckScene(const TSceneView& scene) const {
    for (int i = 0; i < scene.gridCount; ++i)
        if (!GridFits(scene.grids[i]))
            throw platform::FloatFault(platform::FaultKind::Overflow);
    // The plain picture meets an infinity where its arithmetic does, as it always has.
    if (DrawsPlainSegments())
        return;
    for (int i = 0; i < scene.boxCount; ++i)
        for (const TPoint3D& v : scene.boxes[i].vertex)
            if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
                throw platform::FloatFault(platform::FaultKind::Invalid);
}

void TDraw3D::DrawScene(const TSceneView& scene) {
    platform::ClearFaults();
    CheckScene(scene);
    const platform::Raster& raster = Image->Picture();
    // A single box tells no progress: the plain picture's drawing stays as it was.
    TDrawProgress* const progress = scene.gridCount + scene.boxCount > 1 ? Progress : nullptr;
    const int total = (Guides ? 1 : 0) + scene.gridCount + scene.boxCount;
    int done = 0;
    try {
        if (Guides) {
            PrepareMapping();
            Drawn.SetShape(TDrawnPaths::kGuidesShape);
            DrawGuides(mapping_, tracer_, pen_, Image->GetCanvas(), Drawn, raster.Width(),
                       raster.Height(), scene.boxes, scene.boxCount, Labels);
            if (progress)
                progress->Drawn(++done, total);
        }
        for (int i = 0; i < scene.gridCount; ++i) {
            Drawn.SetShape(TDrawnPaths::GridShape(i));
            DrawGridLines(scene.grids[i], scene.gridColors[i]);
            if (progress)
                progress->Drawn(++done, total);
        }
        for (int i = 0; i < scene.boxCount; ++i) {
            Drawn.SetShape(i);
            DrawBoxEdges(scene.boxes[i], scene.boxColors[i]);
            if (progress)
                progress->Drawn(++done, total);
        }
    } catch (...) {
        // A drawing that faulted has no names: the guides' were recorded before the edges.
        Drawn.ClearLabels();
        throw;
    }
    if (Labels && scene.named >= 0 && scene.named < scene.boxCount) {
        // After the edges, so that a fault leaves none. The plain drawing sets up no mapping.
        PrepareMapping();
        RecordVertexLabels(mapping_, Eye, Drawn, raster.Width(), raster.Height(),
                           scene.boxes[scene.named]);
    }
}

void TDraw3D::PrepareMapping() {
    mapping_.Set(Projection, Eye, AxisX, AxisY, AxisZ, ScaleX, ScaleY, ShiftX, ShiftY, PaniniD,
                 LensK);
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

bool TDraw3D::PicturePixel(TPoint3D p, TPoint2D& pixel) {
    PrepareMapping();
    return PreparedPixel(p, pixel);
}

void TDraw3D::VertexPixels(const TBox& box, TPoint2D (&pixels)[8], bool (&shown)[8]) {
    PrepareMapping();
    for (int v = 0; v < 8; ++v)
        shown[v] = PreparedPixel(box.vertex[v], pixels[v]);
}

bool TDraw3D::PreparedPixel(TPoint3D p, TPoint2D& pixel) const {
    long double column, row;
    if (!mapping_.Pixel(mapping_.ToFrame(ToVector(p) - ToVector(Eye)), column, row))
        return false;
    pixel.x = static_cast<double>(column);
    pixel.y = static_cast<double>(row);
    return true;
}

void TDraw3D::DrawBoxEdges(const TBox& box, std::uint32_t color) {
    if (DrawsPlainSegments()) {
        // The plain picture's edges, faults included.
        const auto red = static_cast<std::uint8_t>(color),
                   green = static_cast<std::uint8_t>(color >> 8),
                   blue = static_cast<std::uint8_t>(color >> 16);
        for (const auto& edge : kEdges)
            DrawSegment(box.vertex[edge[0]], box.vertex[edge[1]], red, green, blue);
        return;
    }
    StartChosenSegments(color);
    for (const auto& edge : kEdges)
        TraceChosenSegment(box.vertex[edge[0]], box.vertex[edge[1]]);
}

void TDraw3D::StartChosenSegments(std::uint32_t color) {
    PrepareMapping();
    const platform::Raster& raster = Image->Picture();
    pen_.Start(Image->GetCanvas(), Drawn, raster.Width(), raster.Height(), color);
    tracer_.Start(mapping_, pen_);
}

void TDraw3D::TraceChosenSegment(const TPoint3D& p1, const TPoint3D& p2) {
    // The same parameters as DrawSegment's, the last one just above 1.
    const long double end = sampleParameters_[sampleCount_ - 1];
    const TVector first = ToVector(p1);
    const TDirectionCurve segment{false, mapping_.ToFrame(first - ToVector(Eye)),
                                  mapping_.ToFrame(ToVector(p2) - first)};
    TPiece pieces[kMaxPieces];
    const int made = SegmentPieces(mapping_, segment.a, segment.b, end, pieces);
    tracer_.BeginCurve();
    for (int k = 0; k < made; ++k) {
        const TPiece& piece = pieces[k];
        if (Smooth) {
            long double knots[4] = {piece.first};
            for (int f = 0; f < piece.folds; ++f)
                knots[1 + f] = piece.fold[f];
            knots[1 + piece.folds] = piece.last;
            tracer_.TraceAdaptive(segment, knots, piece.folds + 2);
        } else {
            tracer_.TraceFixed(segment, piece.first, piece.last, sampleParameters_, sampleCount_);
        }
    }
}

void TDraw3D::DrawGrid(const TGrid& grid, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    platform::ClearFaults();
    TSceneView scene;
    scene.grids = &grid;
    scene.gridCount = 1;
    CheckScene(scene);
    DrawGridLines(grid, red + 256u * green + 65536u * blue);
}

void TDraw3D::DrawGridLines(const TGrid& grid, std::uint32_t color) {
    const int count = GridLineCount(grid);
    TPoint3D from, to;
    if (DrawsPlainSegments()) {
        const auto red = static_cast<std::uint8_t>(color),
                   green = static_cast<std::uint8_t>(color >> 8),
                   blue = static_cast<std::uint8_t>(color >> 16);
        for (int i = 0; i < count; ++i) {
            GridLine(grid, i, from, to);
            DrawSegment(from, to, red, green, blue);
        }
        return;
    }
    StartChosenSegments(color);
    for (int i = 0; i < count; ++i) {
        GridLine(grid, i, from, to);
        TraceChosenSegment(from, to);
    }
}
