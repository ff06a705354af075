#pragma once
// The view window and the projection engine that draws into its picture.

#include <QWidget>
#include <cstdint>

#include "clipped_pen.h"
#include "curve_tracer.h"
#include "draw_progress.h"
#include "drawn_paths.h"
#include "geometry_types.h"
#include "grid_lines.h"
#include "picture_mapping.h"
#include "projection.h"

class QFrame;
namespace platform {
class ImageView;
}

class TDraw3D : public QWidget {
public:
    explicit TDraw3D(QWidget* parent = nullptr);

    // Child controls, owned by the window.
    QFrame* Panel = nullptr;
    platform::ImageView* Image = nullptr;
    platform::ImageView* MemoryImage = nullptr; // hidden for the program's whole life

    // Drawing colour, handed to the pen as red + 256 * green + 65536 * blue.
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;
    double Distance = 0; // eye's distance from the origin
    TPoint3D Eye;        // centre of projection
    double ScaleX = 0;   // pixels per world unit along x
    double ScaleY = 0;   // pixels per world unit along y
    double ShiftX = 0;   // pixel column of world x = 0
    double ShiftY = 0;   // pixel row of world y = 0
    // Picture-plane images of the unit vectors along x, y and z.
    TPoint2D AxisX;
    TPoint2D AxisY;
    TPoint2D AxisZ;
    // World window: left, right, bottom and top edges.
    double X1 = 0;
    double X2 = 0;
    double Y1 = 0;
    double Y2 = 0;
    // Samples of the segment being drawn, in space and on the sphere; only 0 to 20 are used.
    static constexpr int kBufferSize = 801;
    TPoint3D SpacePoints[kBufferSize];
    TPoint3D SpherePoints[kBufferSize];
    // The polylines drawn since the picture was last cleared, as the pixels were formed.
    TDrawnPaths Drawn;
    // Told between the grids and boxes of a scene of more than one, when set; not a choice that
    // CopyChoices copies.
    TDrawProgress* Progress = nullptr;
    // What DrawBox draws beyond the plain picture; the defaults leave that picture as it was.
    TProjection Projection = TProjection::Orthographic;
    // Panini's compression d >= 0: 0 is rectilinear, 1 the classic Panini.
    double PaniniD = 1;
    // The lens dial's k in [-1, 1], used by that projection alone: 1 is rectilinear, 1/2
    // stereographic, 0 equidistant, -1/2 equisolid, -1 orthographic.
    double LensK = 0;
    bool Smooth = false; // edges sampled until every chord lies within a quarter pixel
    bool Guides = false; // horizon, circle at right angles, centre and vanishing points in grey
    // The names of the vertices and the guides recorded in Drawn as labels. The engine paints no
    // text: whoever draws the picture paints them over it (the panel's Start does).
    bool Labels = false;

    // Takes the other view's choices of what DrawBox draws beyond the plain picture.
    void CopyChoices(const TDraw3D& other);

    // Sizes the panel, the image and a new 24-bit raster.
    void SetImageSize(int width, int height);
    // The side of the picture without Fit to Window, as start-up makes it.
    static constexpr int kFixedSide = 500;
    // Fit to Window: the picture fills the client area from its corner at the client area's size.
    // Off, it is the kFixedSide picture one pixel in from the corner, as start-up places it.
    bool FitsWindow() const { return fitsWindow_; }
    // Turns Fit to Window on or off and places the picture for it; returns whether the raster
    // took another size, and so holds no picture.
    bool SetFitsWindow(bool fit);
    // With Fit to Window, gives the picture the client area's size now; a new raster is made only
    // when that size differs from the raster's. Returns whether it did.
    bool FollowClientArea();
    // The height of a strip along the bottom of the client area that the picture leaves to
    // other controls; 0, as at start-up, leaves it all to the picture. Fit to Window fills the
    // rest.
    int FooterHeight() const { return footerHeight_; }
    void SetFooterHeight(int height) { footerHeight_ = height; }
    // The height of a strip along the top of the client area, above the picture, such as a menu
    // bar; 0, as at start-up, puts the picture at the top. The picture keeps its place in the
    // rest: it moves down with the strip at once.
    int HeaderHeight() const { return headerHeight_; }
    void SetHeaderHeight(int height);
    // What the strips at the top and bottom take of the client area's height together.
    int StripsHeight() const { return headerHeight_ + footerHeight_; }
    // Fills the whole raster with one colour and marks the image for repainting.
    void ClearImage(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

    // Derives the world-to-pixel scales and shifts from the world window.
    void SetWindow(double x1, double x2, double y1, double y2);
    // Places the eye and builds the picture axes; angles in degrees.
    void SetViewpoint(TPoint3D& eye, double alfa, double beta, double distance);
    // Draws the twelve edges of the box; with Labels, records the vertices' names beside them.
    void DrawBox(TBox box, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    // Draws the grid's lines as DrawBox draws edges, in the chosen projection, without guides
    // or names.
    void DrawGrid(const TGrid& grid, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    // A scene to draw: arrays the caller owns, each colour as red + 256 green + 65536 blue.
    struct TSceneView {
        const TGrid* grids = nullptr;
        const std::uint32_t* gridColors = nullptr;
        int gridCount = 0;
        const TBox* boxes = nullptr;
        const std::uint32_t* boxColors = nullptr;
        int boxCount = 0;
        int named = -1; // the box whose vertices Labels names; none when out of range
    };
    // Draws the scene: with Guides the guides once, with the vanishing points of every box's
    // edges; then the grids, then the boxes in order, each as DrawBox draws it alone. A fault
    // stops the drawing where it happens, with no names recorded, and so does Progress when it
    // cancels. One box and no grids draw exactly what DrawBox draws.
    void DrawScene(const TSceneView& scene);
    // Faults, before anything is drawn, where the scene holds a shape that cannot be drawn: a
    // grid whose lines reach beyond the doubles (overflow), or, beyond the plain picture, a box
    // with a vertex at infinity (invalid operation), which has no direction from the eye.
    void CheckScene(const TSceneView& scene) const;
    // The pixel column and row, before rounding, where p lands on the picture with the current
    // eye, axes and world window; false when it has no image there.
    bool PicturePixel(TPoint3D p, TPoint2D& pixel);
    // PicturePixel for each vertex of the box, with the mapping set up once; shown[v] is false
    // where vertex v has no image.
    void VertexPixels(const TBox& box, TPoint2D (&pixels)[8], bool (&shown)[8]);

protected:
    // Pixel column of world x and pixel row of world y.
    std::int32_t PixelX(double x) const;
    std::int32_t PixelY(double y) const;
    // Column and row of world x and y before rounding to a pixel.
    long double PictureX(double x) const;
    long double PictureY(double y) const;
    // Orthogonal projection of a point of space onto the picture plane.
    void Project2D(TPoint3D p, TPoint2D& q) const;
    // Central projection of p from the eye onto the sphere around the eye of radius |Eye| - 1.
    void SphereProject(TPoint3D p, TPoint3D& q) const;
    // Draws one segment in spherical projection as a polyline through 21 samples.
    void DrawSegment(TPoint3D p1, TPoint3D p2, std::uint8_t red, std::uint8_t green,
                     std::uint8_t blue);
    // Where p lands on the picture plane in world units in the chosen projection, with the
    // current eye and axes; false when it has no image there.
    bool PicturePoint(TPoint3D p, TPoint2D& q);

private:
    // Where a sample of a segment lands: picture column and row before rounding, as recorded,
    // and its pixel.
    struct TSamplePixel {
        double x = 0;
        double y = 0;
        std::int32_t column = 0;
        std::int32_t row = 0;
    };

    long double SphereRadius() const;
    // SphereProject with the radius at hand; kChecked says whether each stored value is
    // checked for a fault at once or left for the caller to find.
    template <bool kChecked>
    void SphereProjectAt(long double radius, const TPoint3D& p, TPoint3D& q) const;
    template <bool kChecked> void ProjectToPlane(const TPoint3D& p, TPoint2D& q) const;
    // The pixel of a point on the sphere.
    template <bool kChecked> void PlaceSample(const TPoint3D& onSphere, TSamplePixel& at) const;
    // DrawSegment in one pass: checked, faulting where a value is stored; or unchecked, drawing
    // nothing and answering false when a fault happened on the way.
    template <bool kChecked>
    bool TraceSegment(const TPoint3D& p1, const TPoint3D& p2, long double radius,
                      std::uint32_t color);
    // Takes the chosen projection, the eye, the axes and the window into the mapping.
    void PrepareMapping();
    // PicturePixel with the mapping already prepared.
    bool PreparedPixel(TPoint3D p, TPoint2D& pixel) const;
    // DrawBox with a projection, smooth curves or guides chosen: guides first, then the edges,
    // broken where their images are and clipped, never faulting; only the orthographic edges
    // through 21 samples are drawn as in the plain picture, faults included.
    // The box's edges: as the plain picture draws them (faults included) where
    // DrawsPlainSegments, else broken where their images are and clipped, never faulting.
    void DrawBoxEdges(const TBox& box, std::uint32_t color);
    // The grid's lines, as DrawBoxEdges draws edges.
    void DrawGridLines(const TGrid& grid, std::uint32_t color);
    // Sets up the mapping, the pen in this colour and the tracer for TraceChosenSegment.
    void StartChosenSegments(std::uint32_t color);
    // Whether a segment is drawn as the plain picture draws it: 21 samples in the orthographic
    // projection, faults included.
    bool DrawsPlainSegments() const { return Projection == TProjection::Orthographic && !Smooth; }
    // Traces the segment from p1 to p2 with the mapping, pen and tracer set up: broken where
    // its image is, smooth or through the samples.
    void TraceChosenSegment(const TPoint3D& p1, const TPoint3D& p2);

    bool fitsWindow_ = false;
    int footerHeight_ = 0;
    int headerHeight_ = 0;

    // The sample parameters of every segment, 0 to just above 1 by 0.05, and their number.
    double sampleParameters_[kBufferSize] = {};
    int sampleCount_ = 0;
    // The pixels of the current segment's samples, all formed before the first is drawn.
    TSamplePixel samplePixels_[kBufferSize];

    // Fixed storage of the drawing beyond the plain picture.
    TPictureMapping mapping_;
    TClippedPen pen_;
    TCurveTracer tracer_;
};

// The single view window.
extern TDraw3D* Draw3D;
