// Thousands of random and degenerate boxes, views and windows in the new projections, with and
// without smooth curves and guides: drawing never faults, leaves no fault flag behind, paints
// only white, red and grey, and records only finite points. Faults of the window and the
// viewpoint stay as they are.
#include <cmath>
#include <random>

#include "engine_fixture.h"

namespace {

// A number of any magnitude, or one that makes the geometry degenerate.
double RandomNumber(std::mt19937_64& random) {
    static const double kSpecial[] = {0,     -0.0,   1,      -1,       90,       180,
                                      1e300, -1e300, 1e-300, 4.9e-324, 1e308,    -1e308,
                                      1e-8,  1e8,    0.5,    2,        359.9999, 720};
    std::uniform_int_distribution<int> pick(0, 9);
    switch (pick(random)) {
    case 0:
    case 1:
        return kSpecial[std::uniform_int_distribution<std::size_t>(0, std::size(kSpecial) -
                                                                          1)(random)];
    case 2: {
        const double exponent = std::uniform_real_distribution<double>(-300, 300)(random);
        return (pick(random) < 5 ? -1 : 1) * std::pow(10.0, exponent);
    }
    default:
        return std::uniform_real_distribution<double>(-12, 12)(random);
    }
}

TEST_F(ViewWindowTest, NewProjectionsNeverFaultWhateverTheBoxAndView) {
    std::mt19937_64 random(20261216);
    int drawn = 0;
    for (int n = 0; n < 4000; ++n) {
        SCOPED_TRACE("case " + std::to_string(n));
        const TProjection projection = kProjections[n % std::size(kProjections)];
        view.Projection = projection;
        // The lens at every k, its ends and the named points among them.
        const double dial[] = {-1, -0.75, -0.5, 0, 0.5, 0.75, 1};
        view.LensK = n % 3 == 0 ? dial[(n / 10) % std::size(dial)]
                                : std::uniform_real_distribution<double>(-1, 1)(random);
        view.Smooth = (n / 5) % 2 == 1;
        view.Guides = (n / 10) % 2 == 1;
        TBox box;
        for (TPoint3D& v : box.vertex)
            v = {RandomNumber(random), RandomNumber(random), RandomNumber(random), 1};
        double alfa = RandomNumber(random), beta = RandomNumber(random);
        double distance = RandomNumber(random);
        double x1 = RandomNumber(random), x2 = RandomNumber(random);
        double y1 = RandomNumber(random), y2 = RandomNumber(random);
        switch ((n / 20) % 5) {
        case 0: // the eye on a vertex, or straight behind it
            alfa = 0;
            beta = 0;
            distance = 9;
            box.vertex[n % 8] = {n % 3 == 0 ? 9.0 : 9.0 + (n % 7), 0, 0, 1};
            break;
        case 1: // a familiar window and eye around random vertices
            x1 = -6;
            x2 = 6;
            y1 = -6;
            y2 = 6;
            distance = std::fmod(std::abs(distance), 20);
            break;
        case 2: // all vertices on one point
            for (TPoint3D& v : box.vertex)
                v = box.vertex[0];
            break;
        default:
            break;
        }
        view.ClearImage(255, 255, 255);
        try {
            view.SetWindow(x1, x2, y1, y2);
            view.SetViewpoint(view.Eye, alfa, beta, distance);
        } catch (const platform::FloatFault&) {
            continue; // as without the new options
        }
        if (projection == TProjection::Orthographic && !view.Smooth) {
            try {
                view.DrawBox(box, 255, 0, 0);
            } catch (const platform::FloatFault&) {
                // today's faults of the plain edges
            }
        } else {
            ASSERT_NO_THROW(view.DrawBox(box, 255, 0, 0));
            ASSERT_FALSE(FaultFlagsPending());
            ++drawn;
        }
        const platform::Raster& raster = view.Image->Picture();
        for (int y = 0; y < 500; y += 3)
            for (int x = 0; x < 500; ++x)
                ASSERT_TRUE(IsWhite(x, y) || IsRed({x, y}) || PixelIs(raster, x, y, 192, 192, 192))
                    << x << ", " << y;
        for (int k = 0; k < view.Drawn.PathCount(); ++k) {
            const TDrawnPaths::Path& path = view.Drawn.PathAt(k);
            for (int i = 0; i < path.count; ++i) {
                const TPoint2D& p = view.Drawn.PointAt(path.first + i);
                ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << k << ", " << i;
            }
        }
    }
    EXPECT_GT(drawn, 1500);
    view.Projection = TProjection::Orthographic;
    view.LensK = 0;
    view.Smooth = false;
    view.Guides = false;
}

} // namespace
