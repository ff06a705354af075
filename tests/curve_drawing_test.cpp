// The parts the new projections draw with: the angle of a direction, the inverse hyperbolic
// tangent, the clipping pen, the pieces of a segment between its breaks and the bound on a
// curve's samples.
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "arc_tangent.h"
#include "clipped_pen.h"
#include "curve_tracer.h"
#include "engine_fixture.h"
#include "hyperbolic_arc_tangent.h"
#include "log_one_plus.h"
#include "segment_pieces.h"
#include "sine_cosine.h"

namespace {

TEST(ArcTangent, AngleOverHeightAgreesWithTheLibraryToTheLastBits) {
    const long double cases[][2] = {{1, 0},
                                    {1, 1},
                                    {1, -1},
                                    {3, 4},
                                    {4, 3},
                                    {1e-300L, 1},
                                    {1e-300L, -1},
                                    {1, 1e-300L},
                                    {1e300L, -1},
                                    {1e300L, 1e300L},
                                    {0.5L, 0.5L + 1e-19L},
                                    {2, -1e-30L},
                                    {31, 32},
                                    {33, 32},
                                    {1, 64}};
    for (const auto& c : cases) {
        const long double expected = atan2l(c[0], c[1]) / c[0];
        EXPECT_LT(static_cast<double>(std::abs(AngleOverHeight(c[0], c[1]) / expected - 1)), 1e-18)
            << static_cast<double>(c[0]) << ", " << static_cast<double>(c[1]);
    }
    std::mt19937_64 random(2);
    std::uniform_real_distribution<long double> coordinate(-1, 1);
    long double worst = 0;
    for (int n = 0; n < 200000; ++n) {
        const long double y = std::abs(coordinate(random)), x = coordinate(random);
        if (y > 0)
            worst = std::max(worst, std::abs(AngleOverHeight(y, x) / (atan2l(y, x) / y) - 1));
    }
    // A few units in the last place.
    EXPECT_LT(static_cast<double>(worst), 1e-18);
}

// Every entry of the table is used, in each of the four cases, at its own slope and half a step
// away, where the series has the most to do.
TEST(ArcTangent, AngleOverHeightHoldsAtEveryStepAndBetween) {
    long double worst = 0;
    for (int k = 0; k <= 1024; ++k) {
        const long double slope = k / 1024.0L;
        const long double directions[][2] = {{slope, 1}, {1, slope}, {slope, -1}, {1, -slope}};
        for (const auto& d : directions) {
            if (d[0] > 0)
                worst = std::max(
                    worst, std::abs(AngleOverHeight(d[0], d[1]) / (atan2l(d[0], d[1]) / d[0]) - 1));
        }
    }
    EXPECT_LT(static_cast<double>(worst), 1e-18);
}

TEST(ArcTangent, AngleOfDirectionIsTheAngleOverHeightTimesTheHeight) {
    std::mt19937_64 random(3);
    std::uniform_real_distribution<long double> coordinate(-1, 1);
    long double worst = 0;
    for (int n = 0; n < 20000; ++n) {
        const long double y = std::abs(coordinate(random)), x = coordinate(random);
        if (y > 0)
            worst = std::max(worst, std::abs(AngleOfDirection(y, x) / atan2l(y, x) - 1));
    }
    EXPECT_LT(static_cast<double>(worst), 1e-18);
}

// The largest relative difference of f from the library's g over the arguments, and the
// argument where it was reached.
template <class F, class G>
std::pair<long double, long double> WorstRelative(const std::vector<long double>& arguments, F f,
                                                  G g) {
    std::pair<long double, long double> worst{0, 0};
    for (const long double a : arguments) {
        const long double expected = g(a);
        const long double difference =
            expected == 0 ? std::abs(f(a)) : std::abs(f(a) / expected - 1);
        if (!(difference <= worst.first))
            worst = {difference, a};
    }
    return worst;
}

// Every step of the table and half a step away, where the series has the most to do; arguments
// whose 1 + x rounds, down to the smallest; sizes up to the largest a sample can make.
TEST(LogOnePlus, AgreesWithTheLibraryToTheLastBits) {
    std::vector<long double> arguments = {
        0,      1e-4000L, 1e-300L,      1e-19L,      0x1p-64L,     0x1p-63L, 1e-10L,
        0.001L, 0x1p-10L, 1 - 0x1p-64L, 1,           1 + 0x1p-63L, 2,        3 - 0x1p-62L,
        1e10L,  1e300L,   1e1900L,      0x1p64L - 1, 0x1p64L,      0x1p65L};
    for (int k = 0; k <= 1024; ++k) {
        const long double step = k / 1024.0L;
        for (const int e : {0, 1, 5, 40})
            arguments.push_back(std::ldexp(1 + step, e) - 1);
        arguments.push_back(step * 0x1p-20L);
    }
    std::mt19937_64 random(4);
    std::uniform_real_distribution<long double> exponent(-40, 40);
    for (int n = 0; n < 100000; ++n)
        arguments.push_back(std::exp2(exponent(random)));
    const auto [worst, at] = WorstRelative(
        arguments, [](long double x) { return LogOnePlus(x); },
        [](long double x) { return log1pl(x); });
    EXPECT_LT(static_cast<double>(worst), 1e-18) << static_cast<double>(at);
}

// Each step of the table and half a step away, from 0 to pi, and angles down to the smallest.
TEST(SineCosine, AgreesWithTheLibraryToTheLastBits) {
    constexpr long double kPi = 3.14159265358979323846264338327950288L;
    std::vector<long double> arguments = {0, 1e-4000L, 1e-300L, 1e-19L, 0x1p-60L, 1e-5L};
    for (int k = 0; k <= 2 * 804; ++k)
        arguments.push_back(k / 512.0L);
    arguments.push_back(kPi);
    arguments.push_back(kPi / 2);
    std::mt19937_64 random(5);
    std::uniform_real_distribution<long double> angle(0, kPi);
    for (int n = 0; n < 100000; ++n)
        arguments.push_back(angle(random));
    const auto sine = [](long double u) {
        long double s, c;
        SineCosineOf(u, s, c);
        return s;
    };
    const auto cosine = [](long double u) {
        long double s, c;
        SineCosineOf(u, s, c);
        return c;
    };
    // Near pi the sine, and near pi / 2 the cosine, are as good as the table's neighbouring
    // entry allows, itself within a step of the argument: measured against that entry's size.
    const auto sineBound = [](long double u) {
        return std::max(std::abs(sinl(u)), u > 3 ? 0x1p-8L : 0.0L);
    };
    const auto cosineBound = [](long double u) { return std::max(std::abs(cosl(u)), 0x1p-8L); };
    long double worstSine = 0, worstCosine = 0, worstSineAt = 0, worstCosineAt = 0;
    for (const long double u : arguments) {
        const long double ds = std::abs(sine(u) - sinl(u)) / sineBound(u);
        const long double dc = std::abs(cosine(u) - cosl(u)) / cosineBound(u);
        if (ds > worstSine)
            worstSine = ds, worstSineAt = u;
        if (dc > worstCosine)
            worstCosine = dc, worstCosineAt = u;
    }
    EXPECT_LT(static_cast<double>(worstSine), 1e-18) << static_cast<double>(worstSineAt);
    EXPECT_LT(static_cast<double>(worstCosine), 1e-18) << static_cast<double>(worstCosineAt);
    // Small angles keep their relative accuracy.
    const auto [worst, at] = WorstRelative({1e-4000L, 1e-300L, 1e-19L, 0x1p-60L, 1e-5L, 0.001L},
                                           sine, [](long double u) { return sinl(u); });
    EXPECT_LT(static_cast<double>(worst), 1e-18) << static_cast<double>(at);
}

// Every step of the table and half a step away up to 3/4, ratios down to the smallest, and the
// same ratios as quotients of other lengths, whose division rounds.
TEST(HyperbolicArcTangent, AgreesWithTheLibraryToTheLastBits) {
    std::vector<long double> arguments = {0, 1e-4000L, 1e-300L, 1e-19L, 0x1p-64L, 1e-5L, 0.75L};
    for (int k = 0; k <= 768; ++k)
        arguments.push_back(k / 1024.0L);
    std::mt19937_64 random(6);
    std::uniform_real_distribution<long double> ratio(0, 0.75L);
    for (int n = 0; n < 100000; ++n)
        arguments.push_back(ratio(random));
    const auto [worst, at] = WorstRelative(
        arguments, [](long double q) { return HyperbolicArcTangent(q, 1); },
        [](long double q) { return atanhl(q); });
    EXPECT_LT(static_cast<double>(worst), 1e-18) << static_cast<double>(at);
    // s and n of every size a direction can have, with s / n within the table's range.
    const long double cases[][2] = {
        {3, 5}, {1e-300L, 1e-299L}, {7e299L, 1e300L},     {0.75L, 1},        {1, 3}, {0x1p-70L, 3},
        {5, 7}, {1e-4000L, 1},      {2e-4000L, 3e-4000L}, {1e4000L, 2e4000L}};
    for (const auto& c : cases) {
        const long double expected = atanhl(c[0] / c[1]);
        EXPECT_LT(static_cast<double>(std::abs(HyperbolicArcTangent(c[0], c[1]) / expected - 1)),
                  1e-18)
            << static_cast<double>(c[0]) << " / " << static_cast<double>(c[1]);
    }
}

// SineOf is SineCosineOf's sine, to the last bit, and so as close to the library's.
TEST(SineCosine, SineAloneIsTheSineOfTheTwo) {
    constexpr long double kPi = 3.14159265358979323846264338327950288L;
    std::vector<long double> arguments = {0, 1e-4000L, 1e-300L, 1e-19L, 0x1p-60L, kPi / 2, kPi};
    for (int k = 0; k <= 2 * 804; ++k)
        arguments.push_back(k / 512.0L);
    std::mt19937_64 random(8);
    std::uniform_real_distribution<long double> angle(0, kPi);
    for (int n = 0; n < 100000; ++n)
        arguments.push_back(angle(random));
    int differing = 0;
    long double worst = 0;
    for (const long double u : arguments) {
        long double sine, cosine;
        SineCosineOf(u, sine, cosine);
        const long double alone = SineOf(u);
        differing += alone != sine;
        worst = std::max(worst, std::abs(alone - sinl(u)) /
                                    std::max(std::abs(sinl(u)), u > 3 ? 0x1p-8L : 0.0L));
    }
    EXPECT_EQ(differing, 0);
    EXPECT_LT(static_cast<double>(worst), 1e-18);
}

class PenTest : public ::testing::Test {
protected:
    void SetUp() override {
        raster.Reset(500, 500);
        for (int y = 0; y < 500; ++y)
            std::fill(raster.Row(y), raster.Row(y) + 1500, 255);
        drawn->Clear();
        pen.Start(canvas, *drawn, 500, 500, 255);
        platform::ClearFaults();
    }
    int RedCount() const {
        int count = 0;
        for (int y = 0; y < 500; ++y)
            for (int x = 0; x < 500; ++x)
                count += IsRedAt(raster, x, y);
        return count;
    }

    platform::Raster raster;
    platform::Canvas canvas{raster};
    std::unique_ptr<TDrawnPaths> drawn = std::make_unique<TDrawnPaths>();
    TClippedPen pen;
};

TEST_F(PenTest, ChordsInsideJoinIntoOnePolyline) {
    pen.Chord(10, 10, 100, 10);
    pen.Chord(100, 10, 100, 50);
    pen.Lift();
    pen.Chord(200, 200, 210, 205);
    ASSERT_EQ(drawn->PathCount(), 2);
    EXPECT_EQ(drawn->PathAt(0).count, 3);
    EXPECT_EQ(drawn->PathAt(1).count, 2);
    EXPECT_TRUE(IsRedAt(raster, 10, 10));
    EXPECT_TRUE(IsRedAt(raster, 100, 30));
    EXPECT_FALSE(IsRedAt(raster, 100, 50)); // a polyline leaves its last pixel
    EXPECT_EQ(RedCount(), 90 + 40 + 10);
}

// A point beyond any pixel range is clipped, never converted: the part inside is drawn along
// the true line, and a later computation finds no fault pending.
TEST_F(PenTest, FarPointsAreClippedAlongTheTrueLine) {
    for (const long double far : {1e12L, 1e30L, 1e300L, 1e3000L}) {
        SetUp();
        pen.Chord(250, 250, far, 250 + far / 2);
        EXPECT_EQ(platform::detail::X87Status() & platform::detail::kFaults, 0);
        int red = 0;
        for (int y = 0; y < 500; ++y)
            for (int x = 0; x < 500; ++x)
                if (IsRedAt(raster, x, y)) {
                    ++red;
                    ASSERT_LE(std::abs((y - 250) - (x - 250) / 2.0), 1.0) << x << ", " << y;
                }
        EXPECT_GE(red, 249);
        ASSERT_EQ(drawn->PathCount(), 1);
        const TPoint2D& end = drawn->PointAt(1);
        EXPECT_NEAR(end.y - 250, (end.x - 250) / 2, 1e-6);
        EXPECT_NEAR(end.x, 500 + TClippedPen::kMargin, 1e-6); // the clip box's right side
        // The next chord from that far point starts a new polyline.
        pen.Chord(far, 250 + far / 2, 250, 100);
        EXPECT_EQ(drawn->PathCount(), 2);
    }
}

TEST_F(PenTest, ChordsBesideThePictureOrWithBothEndsFarAreLeftOut) {
    pen.Chord(-100, -100, 600, -50); // above the picture, inside the clip box
    pen.Chord(-1e5, 250, -1e5, 300); // beyond the clip box
    // Both ends so far that their digits no longer place the line near the picture.
    pen.Chord(-1e20, 250, 1e20, 250);
    EXPECT_EQ(RedCount(), 0);
    ASSERT_EQ(drawn->PathCount(), 1);
    EXPECT_EQ(drawn->PathAt(0).count, 2);
}

class PiecesTest : public ViewWindowTest {
protected:
    // The view along the x axis from (9, 0, 0): forward is -x, right is y, up is z.
    void SetUp() override {
        ViewWindowTest::SetUp();
        view.SetWindow(-10, 10, -10, 10);
        view.SetViewpoint(view.Eye, 0, 0, 9);
    }
    int Pieces(TProjection projection, TVector from, TVector to, TPiece pieces[kMaxPieces]) {
        mapping.Set(projection, view.Eye, view.AxisX, view.AxisY, view.AxisZ, view.ScaleX,
                    view.ScaleY, view.ShiftX, view.ShiftY);
        const TVector eye = ToVector(view.Eye);
        return SegmentPieces(mapping, mapping.ToFrame(from - eye), mapping.ToFrame(to - from), 1,
                             pieces);
    }
    // A tracer with the mapping and a pen that draws into the view's picture and a record, its
    // curve begun; held in place, since the tracer keeps the pen's address.
    struct Tracing {
        TClippedPen pen;
        std::unique_ptr<TDrawnPaths> drawn = std::make_unique<TDrawnPaths>();
        std::unique_ptr<TCurveTracer> tracer = std::make_unique<TCurveTracer>();
    };
    std::unique_ptr<Tracing> StartTracing() {
        auto tracing = std::make_unique<Tracing>();
        tracing->pen.Start(view.Image->GetCanvas(), *tracing->drawn, 500, 500, 255);
        tracing->tracer->Start(mapping, tracing->pen);
        tracing->tracer->BeginCurve();
        return tracing;
    }
    TPictureMapping mapping;
};

TEST_F(PiecesTest, BreaksFallWhereTheImageBreaks) {
    struct Case {
        const char* name;
        TVector from, to;
        TProjection projection;
        int count;
        long double breakAt; // where the pieces part, when there are two
    };
    const Case cases[] = {
        {"through the eye", {7, -1, -2}, {11, 1, 2}, TProjection::Orthographic, 2, 0.5L},
        {"through the eye", {7, -1, -2}, {11, 1, 2}, TProjection::Equidistant, 2, 0.5L},
        {"straight behind", {12, -3, 0}, {12, 1, 0}, TProjection::Orthographic, 1, 0},
        {"straight behind", {12, -3, 0}, {12, 1, 0}, TProjection::Equisolid, 2, 0.75L},
        {"straight behind", {12, -3, 0}, {12, 1, 0}, TProjection::Equidistant, 2, 0.75L},
        {"straight behind", {12, -3, 0}, {12, 1, 0}, TProjection::Stereographic, 2, 0.75L},
        {"straight behind", {12, -3, 0}, {12, 1, 0}, TProjection::Rectilinear, 0, 0},
        {"straight ahead", {3, -3, 0}, {3, 1, 0}, TProjection::Stereographic, 1, 0},
        {"beside the ray behind", {12, -3, 1e-6}, {12, 1, 1e-6}, TProjection::Equidistant, 1, 0},
    };
    for (const Case& c : cases) {
        const std::string label = std::string(c.name) + ", " + ProjectionName(c.projection);
        TPiece pieces[kMaxPieces];
        const int count = Pieces(c.projection, c.from, c.to, pieces);
        ASSERT_EQ(count, c.count) << label;
        if (count == 0)
            continue;
        EXPECT_EQ(pieces[0].first, 0) << label;
        EXPECT_EQ(pieces[count - 1].last, 1) << label;
        if (count == 2) {
            EXPECT_LT(pieces[0].last, c.breakAt) << label;
            EXPECT_GT(pieces[0].last, c.breakAt - 1e-9L) << label;
            EXPECT_GT(pieces[1].first, c.breakAt) << label;
            EXPECT_LT(pieces[1].first, c.breakAt + 1e-9L) << label;
        }
    }
}

// Linear perspective keeps what lies in front of the eye's plane, up to a hair from it.
TEST_F(PiecesTest, RectilinearKeepsTheFrontOfTheEyesPlane) {
    TPiece pieces[kMaxPieces];
    ASSERT_EQ(Pieces(TProjection::Rectilinear, {5, 1, 1}, {13, 1, 1}, pieces), 1);
    EXPECT_EQ(pieces[0].first, 0);
    EXPECT_LT(pieces[0].last, 0.5L);
    EXPECT_GT(pieces[0].last, 0.5L - 1e-9L);
    ASSERT_EQ(Pieces(TProjection::Rectilinear, {13, 1, 1}, {5, 1, 1}, pieces), 1);
    EXPECT_GT(pieces[0].first, 0.5L);
    EXPECT_EQ(pieces[0].last, 1);
    EXPECT_EQ(Pieces(TProjection::Rectilinear, {10, 1, 1}, {13, 1, 1}, pieces), 0);
    EXPECT_EQ(Pieces(TProjection::Rectilinear, {9, 1, 1}, {9, 5, 1}, pieces), 0);
}

// Where the orthographic image turns back at the sphere's rim, the piece says so.
TEST_F(PiecesTest, OrthographicPiecesFoldAtTheEyesPlane) {
    TPiece pieces[kMaxPieces];
    ASSERT_EQ(Pieces(TProjection::Orthographic, {5, 1, 1}, {13, 1, 1}, pieces), 1);
    EXPECT_TRUE(pieces[0].folds);
    EXPECT_NEAR(static_cast<double>(pieces[0].fold[0]), 0.5, 1e-15);
    ASSERT_EQ(Pieces(TProjection::Equidistant, {5, 1, 1}, {13, 1, 1}, pieces), 1);
    EXPECT_FALSE(pieces[0].folds);
}

// Even told of no break, the refinement draws no chord across a jump of the image: here the jump
// from one side of the equidistant picture's rim to the other, along the chord's own line.
TEST_F(PiecesTest, NoChordAcrossAJumpItWasNotToldOf) {
    view.SetWindow(-30, 30, -30, 30);
    mapping.Set(TProjection::Equidistant, view.Eye, view.AxisX, view.AxisY, view.AxisZ, view.ScaleX,
                view.ScaleY, view.ShiftX, view.ShiftY);
    mapping.SetShownBox(-2, -2, 502, 502);
    const auto tracing = StartTracing();
    TCurveTracer* const tracer = tracing->tracer.get();
    // From (12, -3, 0) to (12, 2, 0), seen from (9, 0, 0): straight behind the eye at t = 3/5,
    // a parameter no halving reaches.
    const TDirectionCurve segment{false, mapping.ToFrame({3, -3, 0}), mapping.ToFrame({0, 5, 0})};
    const long double knots[2] = {0, 1};
    tracer->TraceAdaptive(segment, knots, 2);
    // The image lies on the centre's row, beyond 8 * 135 degrees from the centre on each side
    // (25 / 3 pixels per unit): nothing in between.
    const platform::Raster& raster = view.Image->Picture();
    int red = 0;
    for (int x = 0; x < 500; ++x) {
        red += IsRedAt(raster, x, 250);
        if (std::abs(x - 250) < 8 * 25 / 3.0 * 2.3) {
            ASSERT_FALSE(IsRedAt(raster, x, 250)) << x;
        }
    }
    EXPECT_GT(red, 20);
}

// The samples a segment is drawn through land exactly where the mapping puts their directions,
// in every projection; and scaling the directions by a power of two, which changes no image,
// moves none of them, down to 2^-1000 and up to 2^1005, where the tracer can no longer hold a
// component as two doubles.
TEST_F(PiecesTest, FixedSamplesLandWhereTheMappingPutsThemAtAnyScale) {
    double parameters[21];
    for (int i = 0; i < 21; ++i)
        parameters[i] = i / 20.0;
    SetInitialView(); // a slanting view, whose frame gives directions extended digits
    const TVector eye = ToVector(view.Eye);
    for (const TProjection projection : kProjections) {
        mapping.Set(projection, view.Eye, view.AxisX, view.AxisY, view.AxisZ, view.ScaleX,
                    view.ScaleY, view.ShiftX, view.ShiftY, 1, 0.3);
        // A slanting edge in front of the eye, whose directions carry digits beyond a double's,
        // and one in the view's upright plane whose across components are -0.
        const TDirectionCurve segments[] = {
            {false, mapping.ToFrame(TVector{1, 1, -1} - eye), mapping.ToFrame({-2, 0, 2})},
            {false, {-0.0L, 0.25L, 1}, {-0.0L, -0.5L, 0.1L}}};
        for (const TDirectionCurve& segment : segments) {
            std::vector<TPoint2D> pictures[3];
            const long double scales[3] = {1, 0x1p-1000L, 0x1p1005L};
            for (int s = 0; s < 3; ++s) {
                const auto tracing = StartTracing();
                const TDirectionCurve scaled{false, scales[s] * segment.a, scales[s] * segment.b};
                tracing->tracer->TraceFixed(scaled, 0, 1, parameters, 21);
                for (int i = 0; i < tracing->drawn->PointCount(); ++i)
                    pictures[s].push_back(tracing->drawn->PointAt(i));
            }
            const std::string label = ProjectionName(projection);
            ASSERT_EQ(pictures[0].size(), 21u) << label;
            for (int i = 0; i < 21; ++i) {
                long double column, row;
                ASSERT_TRUE(mapping.Pixel(segment.At(parameters[i]), column, row)) << label;
                EXPECT_EQ(pictures[0][i].x, static_cast<double>(column)) << label << ", " << i;
                EXPECT_EQ(pictures[0][i].y, static_cast<double>(row)) << label << ", " << i;
            }
            for (int s = 1; s < 3; ++s) {
                ASSERT_EQ(pictures[s].size(), pictures[0].size()) << label << ", scale " << s;
                for (std::size_t i = 0; i < pictures[0].size(); ++i) {
                    EXPECT_EQ(pictures[s][i].x, pictures[0][i].x) << label << ", " << i;
                    EXPECT_EQ(pictures[s][i].y, pictures[0][i].y) << label << ", " << i;
                }
            }
        }
    }
}

// A curve that would need endless samples takes no more than the bound, and still draws its
// image from end to end.
TEST_F(PiecesTest, ACurveTakesAtMostTheBoundOfSamples) {
    // No shown box: nothing is culled, and at a billion pixels per unit the circle at right
    // angles to the view would need millions of chords.
    mapping.Set(TProjection::Equidistant, view.Eye, view.AxisX, view.AxisY, view.AxisZ, 1e9, 1e9,
                250, 250);
    const auto tracing = StartTracing();
    TCurveTracer* const tracer = tracing->tracer.get();
    const long double knots[5] = {0, 1.5707963267948966L, 3.1415926535897932L, 4.7123889803846899L,
                                  6.2831853071795865L};
    tracer->TraceAdaptive(TDirectionCurve{true, {1, 0, 0}, {0, 1, 0}}, knots, 5);
    EXPECT_GE(tracer->SamplesLeft(), -9);
    EXPECT_LE(tracer->SamplesLeft(), 1);
    EXPECT_EQ(platform::detail::X87Status() & platform::detail::kFaults, 0);
}

} // namespace
