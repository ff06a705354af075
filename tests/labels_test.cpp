// Labels: the engine records the vertices' names at their images and the guides' names beside
// them, in fixed storage, and paints nothing itself; with labels off nothing is recorded.
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "guides.h"
#include "picture_labels.h"
#include "projection_reference.h"

namespace {

constexpr std::uint32_t kRed = 255;

// The labels recorded, by text.
std::vector<const TDrawnPaths::Label*> LabelsNamed(const TDrawnPaths& drawn, const char* text) {
    std::vector<const TDrawnPaths::Label*> found;
    for (int k = 0; k < drawn.LabelCount(); ++k)
        if (std::strcmp(drawn.LabelAt(k).text, text) == 0)
            found.push_back(&drawn.LabelAt(k));
    return found;
}

bool IsVertexName(const char* text) {
    for (const char* name : kVertexNames)
        if (std::strcmp(name, text) == 0)
            return true;
    return false;
}

TEST(DrawnLabels, TextsAreCutToTheirRoomAndTheRecordKeepsItsBound) {
    TDrawnPaths drawn;
    drawn.AddLabel("horizon", 1.5, 2.5, 1, -1, 3, 12, 7);
    const char* longer = "a much longer name than a label has room for";
    drawn.AddLabel(longer, 0, 0, -5, 9, 3, 12, 7);
    ASSERT_EQ(drawn.LabelCount(), 2);
    const TDrawnPaths::Label& first = drawn.LabelAt(0);
    EXPECT_STREQ(first.text, "horizon");
    EXPECT_EQ(first.x, 1.5);
    EXPECT_EQ(first.y, 2.5);
    EXPECT_EQ(first.color, 7u);
    const TDrawnPaths::Label& second = drawn.LabelAt(1);
    EXPECT_EQ(std::string(second.text), std::string(longer, TDrawnPaths::Label::kMaxText));
    // Sides are -1, 0 or 1, whatever was asked.
    EXPECT_EQ(second.sideX, -1);
    EXPECT_EQ(second.sideY, 1);

    for (int k = 2; k < TDrawnPaths::kMaxLabels + 5; ++k)
        drawn.AddLabel("A", k, k, 0, 0, 3, 12, 0);
    EXPECT_EQ(drawn.LabelCount(), TDrawnPaths::kMaxLabels);
    EXPECT_EQ(drawn.LabelAt(TDrawnPaths::kMaxLabels - 1).x, TDrawnPaths::kMaxLabels - 1);
    drawn.Clear();
    EXPECT_EQ(drawn.LabelCount(), 0);
}

// Where the text goes from its anchor, by side: the baseline's start, middle or end just outside
// the gap, and a capital's height below for a text under the anchor.
TEST(DrawnLabels, OffsetsFollowTheSides) {
    const struct {
        int sideX, sideY;
        double dx, dy;
    } cases[] = {
        {1, -1, 3, -3}, {-1, 1, -3, 3 + 0.72 * 12}, {0, 0, 0, 0.36 * 12}, {1, 0, 3, 0.36 * 12}};
    for (const auto& c : cases) {
        TDrawnPaths drawn;
        drawn.AddLabel("A", 10, 10, c.sideX, c.sideY, 3, 12, 0);
        EXPECT_DOUBLE_EQ(drawn.LabelAt(0).OffsetX(), c.dx) << c.sideX << ", " << c.sideY;
        EXPECT_DOUBLE_EQ(drawn.LabelAt(0).OffsetY(), c.dy) << c.sideX << ", " << c.sideY;
    }
}

TEST(DrawnLabels, SizeFollowsThePicturesShorterSide) {
    const struct {
        int width, height;
        double size;
    } cases[] = {
        {500, 500, 12}, {1500, 1500, 36}, {800, 400, 9.6}, {400, 2000, 9.6}, {100, 100, 8}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(LabelSize(c.width, c.height), c.size) << c.width << " x " << c.height;
}

// A label that would run off the picture goes to the other side where it fits there; a point
// off the picture has none.
TEST(DrawnLabels, PointLabelsStayOnThePicture) {
    const struct {
        double x, y;
        int sideX, sideY;
        bool recorded;
        int expectedX, expectedY;
    } cases[] = {
        {250, 250, 1, -1, true, 1, -1},  {495, 250, 1, 0, true, -1, 0},
        {2, 250, -1, 1, true, 1, 1},     {250, 3, 0, -1, true, 0, 1},
        {250, 497, -1, 1, true, -1, -1}, {-0.5, 499.5, 1, -1, true, 1, -1},
        {499, 250, 0, 0, true, -1, 0},   {600, 250, 1, -1, false, 0, 0},
        {250, -0.6, 1, -1, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        TDrawnPaths drawn;
        RecordPointLabel(drawn, "AB", c.x, c.y, 500, 500, c.sideX, c.sideY, 3, 0);
        ASSERT_EQ(drawn.LabelCount(), c.recorded ? 1 : 0);
        if (!c.recorded)
            continue;
        EXPECT_EQ(drawn.LabelAt(0).sideX, c.expectedX);
        EXPECT_EQ(drawn.LabelAt(0).sideY, c.expectedY);
        EXPECT_EQ(drawn.LabelAt(0).x, c.x);
        EXPECT_EQ(drawn.LabelAt(0).y, c.y);
    }
}

class LabelsTest : public ViewWindowTest {
protected:
    void Draw(const TBox& box = InitialBox()) {
        view.ClearImage(255, 255, 255);
        view.DrawBox(box, 255, 0, 0);
    }
    void TearDown() override {
        view.Projection = TProjection::Orthographic;
        view.Smooth = false;
        view.Guides = false;
        view.Labels = false;
    }
};

// Each vertex's name lies exactly where the edges' samples from and to it begin and end, on the
// side away from the box's middle. (Vertices off the picture are the next test's.)
TEST_F(LabelsTest, VertexNamesLieWhereTheEdgesBeginAndEnd) {
    for (const TProjection projection : kProjections) {
        for (const bool smooth : {false, true}) {
            SCOPED_TRACE(std::string(ProjectionName(projection)) + (smooth ? ", smooth" : ""));
            // Wide enough that every projection keeps the whole box on the picture.
            view.SetWindow(-12, 12, -12, 12);
            view.SetViewpoint(view.Eye, 20, 30, 9);
            view.Projection = projection;
            view.Smooth = smooth;
            view.Labels = true;
            Draw();
            std::vector<TDrawnPaths::Path> edges;
            for (int k = 0; k < view.Drawn.PathCount(); ++k)
                if (view.Drawn.PathAt(k).color == kRed)
                    edges.push_back(view.Drawn.PathAt(k));
            ASSERT_EQ(edges.size(), 12u); // every vertex lies in front: no edge breaks

            const TDrawnPaths::Label* labels[8] = {};
            double middleX = 0, middleY = 0;
            for (int k = 0; k < view.Drawn.LabelCount(); ++k) {
                const TDrawnPaths::Label& label = view.Drawn.LabelAt(k);
                middleX += label.x / view.Drawn.LabelCount();
                middleY += label.y / view.Drawn.LabelCount();
                for (int v = 0; v < 8; ++v)
                    if (std::strcmp(label.text, kVertexNames[v]) == 0) {
                        EXPECT_FALSE(labels[v]) << "named twice: " << kVertexNames[v];
                        labels[v] = &label;
                    }
            }
            int named = 0;
            for (int e = 0; e < 12; ++e) {
                const TDrawnPaths::Path& path = edges[static_cast<std::size_t>(e)];
                const TPoint2D ends[2] = {view.Drawn.PointAt(path.first),
                                          view.Drawn.PointAt(path.first + path.count - 1)};
                for (int end = 0; end < 2; ++end) {
                    const int v = kEdges[e][end];
                    const TPoint2D& at = ends[end];
                    const bool onPicture =
                        at.x >= -0.5 && at.x <= 499.5 && at.y >= -0.5 && at.y <= 499.5;
                    ASSERT_EQ(labels[v] != nullptr, onPicture)
                        << kVertexNames[v] << " at " << at.x << ", " << at.y;
                    if (!onPicture)
                        continue;
                    ++named;
                    EXPECT_NEAR(labels[v]->x, at.x, 1e-6) << kVertexNames[v] << ", edge " << e;
                    EXPECT_NEAR(labels[v]->y, at.y, 1e-6) << kVertexNames[v] << ", edge " << e;
                }
            }
            EXPECT_EQ(named, 24); // each vertex at the ends of 3 edges
            EXPECT_EQ(view.Drawn.LabelCount(), 8);
            for (const TDrawnPaths::Label* label : labels) {
                if (!label)
                    continue;
                EXPECT_EQ(label->color, kVertexLabelColor);
                EXPECT_EQ(label->size, 12);
                EXPECT_EQ(label->gap, 3);
                // Away from the middle, unless the text had to turn to stay on the picture.
                const double dx = label->x - middleX, dy = label->y - middleY;
                if (label->x > 30 && label->x < 470 && label->y > 20 && label->y < 480) {
                    EXPECT_GT(label->sideX * dx + label->sideY * dy, 0) << label->text;
                }
            }
        }
    }
}

// A vertex is named at its image, computed apart, when that image lies on the picture: not when
// it lies off the picture, nor when it has none, as behind the eye in linear perspective with the
// eye inside the box.
TEST_F(LabelsTest, VerticesOffThePictureOrWithoutAnImageHaveNoName) {
    const struct {
        TProjection projection;
        double distance;
        double left, right; // the window, square
        int missing;        // vertices with no image
        int off;            // vertices with an image off the picture, at the least
    } cases[] = {
        {TProjection::Rectilinear, 3, -20, 20, 1, 0},
        {TProjection::Rectilinear, 4, -20, 20, 1, 0},
        {TProjection::Stereographic, 3, -20, 20, 0, 0},
        {TProjection::Orthographic, 3, -20, 20, 0, 0},
        {TProjection::Orthographic, 9, -1, 2.5, 0, 1},
        {TProjection::Equidistant, 9, -1, 2.5, 0, 1},
        {TProjection::Rectilinear, 9, -1, 2.5, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(ProjectionName(c.projection)) + " from " +
                     std::to_string(c.distance) + ", window from " + std::to_string(c.left));
        view.SetWindow(c.left, c.right, c.left, c.right);
        view.SetViewpoint(view.Eye, 20, 30, c.distance);
        view.Projection = c.projection;
        view.Labels = true;
        Draw();
        const ReferenceProjection reference(view, c.projection);
        int missing = 0, off = 0, named = 0;
        for (int v = 0; v < 8; ++v) {
            const TPoint3D& p = InitialBox().vertex[v];
            const long double at[3] = {p.x, p.y, p.z};
            const std::optional<ReferencePoint> image = reference.PixelOf(at);
            const bool shown = image && image->x >= -0.5 && image->x <= 499.5 && image->y >= -0.5 &&
                               image->y <= 499.5;
            missing += !image;
            off += image && !shown;
            const auto labels = LabelsNamed(view.Drawn, kVertexNames[v]);
            ASSERT_EQ(labels.size(), shown ? 1u : 0u) << kVertexNames[v];
            if (!shown)
                continue;
            ++named;
            EXPECT_NEAR(labels[0]->x, static_cast<double>(image->x), 1e-6) << kVertexNames[v];
            EXPECT_NEAR(labels[0]->y, static_cast<double>(image->y), 1e-6) << kVertexNames[v];
        }
        EXPECT_GE(missing, c.missing);
        EXPECT_GE(off, c.off);
        EXPECT_GT(named, 0);
        EXPECT_EQ(view.Drawn.LabelCount(), named);
    }
}

// Vertices whose images coincide share one label at the first one's image, computed apart, their
// names joined in order: two on one ray from the eye in every projection, the four corners of a
// pyramid's apex, and in the orthographic projection a vertex and its mirror image through the
// eye's plane, which that projection folds onto it; images a few pixels apart keep their own.
TEST_F(LabelsTest, CoincidingImagesShareOneJoinedName) {
    // Seen along the x axis from (9, 0, 0).
    const auto onRayThroughB = [](double s) {
        const TPoint3D b = InitialBox().vertex[1];
        return TPoint3D{9 + s * (b.x - 9), s * b.y, s * b.z, 1};
    };
    TBox ray = InitialBox();
    ray.vertex[4] = onRayThroughB(2);
    TBox pyramid = InitialBox();
    for (int v = 4; v < 8; ++v)
        pyramid.vertex[v] = {2.5, 2.5, 5, 1};
    TBox mirrored = InitialBox();
    // B - eye = (-4, 0, -2.5), mirrored along the view to (4, 0, -2.5).
    mirrored.vertex[2] = {13, 0, -2.5, 1};
    TBox apart = InitialBox();
    apart.vertex[4] = onRayThroughB(2);
    apart.vertex[4].y += 0.5;
    const struct {
        const char* name;
        TBox box;
        TProjection projection;
        std::vector<std::vector<int>> joined; // vertices sharing a label, first the anchor's
    } cases[] = {
        {"ray, orthographic", ray, TProjection::Orthographic, {{1, 4}}},
        {"ray, equidistant", ray, TProjection::Equidistant, {{1, 4}}},
        {"ray, equirectangular", ray, TProjection::Equirectangular, {{1, 4}}},
        {"pyramid", pyramid, TProjection::Stereographic, {{4, 5, 6, 7}}},
        {"mirrored, orthographic", mirrored, TProjection::Orthographic, {{1, 2}}},
        {"mirrored, equisolid", mirrored, TProjection::Equisolid, {}},
        {"apart", apart, TProjection::Orthographic, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Wide enough to hold every vertex's image.
        view.SetWindow(-20, 20, -20, 20);
        view.SetViewpoint(view.Eye, 0, 0, 9);
        view.Projection = c.projection;
        view.Labels = true;
        Draw(c.box);
        const ReferenceProjection reference(view, c.projection);
        std::vector<std::optional<ReferencePoint>> images;
        for (const TPoint3D& p : c.box.vertex) {
            const long double at[3] = {p.x, p.y, p.z};
            images.push_back(reference.PixelOf(at));
            ASSERT_TRUE(images.back() && images.back()->x > 0 && images.back()->x < 499 &&
                        images.back()->y > 0 && images.back()->y < 499);
        }
        std::vector<std::string> expected;
        std::vector<int> anchors;
        bool inGroup[8] = {};
        for (const std::vector<int>& group : c.joined) {
            std::string text;
            for (const int v : group) {
                text += (text.empty() ? "" : ", ") + std::string(kVertexNames[v]);
                inGroup[v] = true;
                // The precondition: the images do coincide.
                EXPECT_LT(std::hypot(images[v]->x - images[group[0]]->x,
                                     images[v]->y - images[group[0]]->y),
                          1e-6);
            }
            expected.push_back(text);
            anchors.push_back(group[0]);
        }
        for (int v = 0; v < 8; ++v)
            if (!inGroup[v]) {
                expected.push_back(kVertexNames[v]);
                anchors.push_back(v);
            }
        if (c.joined.empty()) { // the nearest two images lie apart by more than the gap of 3
            for (int v = 0; v < 8; ++v)
                for (int w = 0; w < v; ++w)
                    EXPECT_GT(std::hypot(images[v]->x - images[w]->x, images[v]->y - images[w]->y),
                              3);
        }
        EXPECT_EQ(view.Drawn.LabelCount(), static_cast<int>(expected.size()));
        for (std::size_t k = 0; k < expected.size(); ++k) {
            const auto labels = LabelsNamed(view.Drawn, expected[k].c_str());
            ASSERT_EQ(labels.size(), 1u) << expected[k];
            const ReferencePoint& at = *images[static_cast<std::size_t>(anchors[k])];
            EXPECT_NEAR(labels[0]->x, static_cast<double>(at.x), 1e-6) << expected[k];
            EXPECT_NEAR(labels[0]->y, static_cast<double>(at.y), 1e-6) << expected[k];
        }
    }
}

// The families of parallel edges are named after their first edge in AB, AD, AA', ...: a box
// with parallel opposite edges has three; a skewed one names its own directions after their
// edges.
TEST(EdgeFamilies, AreNamedByTheirPreferredEdge) {
    const TBox cube = InitialBox();
    const char* const cubeNames[12] = {"AB", "AD", "AB",  "AD",  "AB",  "AD",
                                       "AB", "AD", "AA'", "AA'", "AA'", "AA'"};
    TBox skewed = InitialBox();
    skewed.vertex[2] = {6, 5, -2.5, 1}; // C moved along x: B-C and C-C' leave their families
    const char* const skewedNames[12] = {"AB", "BC", "AB",  "AD",  "AB",  "AD",
                                         "AB", "AD", "AA'", "AA'", "CC'", "AA'"};
    TBox flat = InitialBox();
    flat.vertex[5] = flat.vertex[1]; // B' on B: the upright B-B' has no direction
    for (int e = 0; e < 12; ++e) {
        EXPECT_STREQ(EdgeFamilyName(cube, e), cubeNames[e]) << "cube, edge " << e;
        EXPECT_STREQ(EdgeFamilyName(skewed, e), skewedNames[e]) << "skewed, edge " << e;
    }
    EXPECT_STREQ(EdgeFamilyName(flat, 9), "");
    EXPECT_STREQ(EdgeFamilyName(flat, 8), "AA'");
}

// In a level view along the x axis: the horizon is named at its right end on the picture, the
// circle at right angles towards its top right, and each vanishing point on the picture by its
// family: -x and +x (AB) at the centre, y (AD) left and right on the circle, z (AA') above and
// below.
TEST_F(LabelsTest, GuidesAreNamedWhereTheyLie) {
    const struct {
        TProjection projection;
        double atRightAngle; // g(90 degrees); 0 where it has no image
        double farthest;     // the horizon's reach, as g; 0 where it is endless
    } cases[] = {
        {TProjection::Orthographic, 1, 1},
        {TProjection::Equisolid, 1.4142135623730951, 2},
        {TProjection::Equidistant, 1.5707963267948966, 3.1415926535897932},
        {TProjection::Stereographic, 2, 0},
        {TProjection::Rectilinear, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ProjectionName(c.projection));
        view.SetWindow(-40, 40, -40, 40);
        view.SetViewpoint(view.Eye, 0, 0, 9);
        view.Projection = c.projection;
        view.Guides = true;
        view.Labels = true;
        Draw();

        const auto horizon = LabelsNamed(view.Drawn, "horizon");
        ASSERT_EQ(horizon.size(), 1u);
        const double right = c.farthest == 0 ? 499.5 : 250 + 50 * c.farthest;
        EXPECT_NEAR(horizon[0]->x, right, 1e-6);
        EXPECT_NEAR(horizon[0]->y, 250, 1e-6);
        EXPECT_EQ(horizon[0]->sideX, -1);
        EXPECT_EQ(horizon[0]->sideY, -1);
        EXPECT_EQ(horizon[0]->color, kGuideLabelColor);

        const auto circle = LabelsNamed(view.Drawn, "90\xC2\xB0");
        ASSERT_EQ(circle.size(), c.atRightAngle == 0 ? 0u : 1u);
        if (c.atRightAngle != 0) {
            // On a chord of the circle near 45 degrees, inside the picture.
            const double radius = 50 * c.atRightAngle;
            const double toward = radius / std::sqrt(2.0);
            EXPECT_NEAR(std::hypot(circle[0]->x - 250, circle[0]->y - 250), radius, 0.25);
            EXPECT_NEAR(circle[0]->x, 250 + toward, 1);
            EXPECT_NEAR(circle[0]->y, 250 - toward, 1);
        }

        int vanishing = 0;
        for (int k = 0; k < view.Drawn.LabelCount(); ++k) {
            const TDrawnPaths::Label& label = view.Drawn.LabelAt(k);
            const std::string text = label.text;
            if (text == "horizon" || text == "90\xC2\xB0" || text == "180\xC2\xB0" ||
                IsVertexName(label.text))
                continue;
            ++vanishing;
            EXPECT_EQ(label.color, kGuideLabelColor) << text;
            const double dx = label.x - 250, dy = label.y - 250;
            const char* family = std::fabs(dx) < 1e-6 && std::fabs(dy) < 1e-6 ? "AB"
                                 : std::fabs(dy) < 1e-6                       ? "AD"
                                                                              : "AA'";
            EXPECT_EQ(text, family) << "at " << label.x << ", " << label.y;
            bool circled = false;
            for (int m = 0; m < view.Drawn.CircleCount(); ++m)
                circled = circled || (std::hypot(view.Drawn.CircleAt(m).x - label.x,
                                                 view.Drawn.CircleAt(m).y - label.y) < 1e-9);
            EXPECT_TRUE(circled) << text;
        }
        // Every vanishing point's circle here has its centre on the picture.
        EXPECT_EQ(vanishing, view.Drawn.CircleCount());
    }
}

// Labels change no pixel the engine draws, nor any line it records; off, they are not recorded.
TEST_F(LabelsTest, TheEngineDrawsNoTextAndRecordsNoneWhenOff) {
    SetInitialView();
    for (const TProjection projection : kProjections) {
        for (const bool guides : {false, true}) {
            SCOPED_TRACE(std::string(ProjectionName(projection)) + (guides ? ", guides" : ""));
            view.Projection = projection;
            view.Guides = guides;
            view.Labels = false;
            Draw();
            EXPECT_EQ(view.Drawn.LabelCount(), 0);
            const platform::Raster plain = view.Image->Picture();
            const int paths = view.Drawn.PathCount(), circles = view.Drawn.CircleCount();
            view.Labels = true;
            Draw();
            EXPECT_GT(view.Drawn.LabelCount(), 0);
            EXPECT_EQ(view.Drawn.PathCount(), paths);
            EXPECT_EQ(view.Drawn.CircleCount(), circles);
            const platform::Raster& labelled = view.Image->Picture();
            for (int y = 0; y < 500; ++y)
                ASSERT_EQ(std::memcmp(plain.Row(y), labelled.Row(y), 1500), 0) << "row " << y;
        }
    }
}

// A drawing that faults names nothing, neither the vertices nor the guides drawn before the
// edges: the raster shows no names then, and neither may a picture painted from the record.
TEST_F(LabelsTest, AFaultedDrawingHasNoNames) {
    for (const bool guides : {false, true}) {
        SCOPED_TRACE(guides ? "with guides" : "without guides");
        SetInitialView();
        view.Labels = true;
        view.Guides = guides;
        TBox box = InitialBox();
        box.vertex[2] = view.Eye; // C on the eye
        view.ClearImage(255, 255, 255);
        EXPECT_NE(FaultOf([&] { view.DrawBox(box, 255, 0, 0); }), "no fault");
        EXPECT_EQ(view.Drawn.LabelCount(), 0);
    }
    view.Guides = false;
}

} // namespace
