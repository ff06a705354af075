#include "grid_placement.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "float_fault.h"
#include "grid_lines.h"
#include "number_text.h"
#include "quoted_text.h"
#include "scene_file.h"

namespace {

// How far every box reaches along each axis.
struct Extent {
    long double least[3] = {INFINITY, INFINITY, INFINITY};
    long double most[3] = {-INFINITY, -INFINITY, -INFINITY};
};

// The extent of every box of the scene; a text that holds no finite number is named instead.
std::optional<QString> ReadExtent(const Scene& scene, Extent& extent) {
    for (std::size_t b = 0; b < scene.boxes.size(); ++b) {
        TBox box;
        if (std::optional<std::string> error =
                ReadBox(scene.boxes[b].vertices, static_cast<int>(b), box))
            return QString::fromStdString(*error);
        for (int v = 0; v < 8; ++v) {
            const double at[3] = {box.vertex[v].x, box.vertex[v].y, box.vertex[v].z};
            for (int axis = 0; axis < 3; ++axis) {
                // A text may type an infinity, which no square of lines reaches past.
                if (!std::isfinite(at[axis]))
                    return QString::fromStdString(BoxCoordinateName(static_cast<int>(b), v, axis) +
                                                  " is not a finite number");
                extent.least[axis] = std::min<long double>(extent.least[axis], at[axis]);
                extent.most[axis] = std::max<long double>(extent.most[axis], at[axis]);
            }
        }
    }
    return std::nullopt;
}

// The spacing every grid placed for these boxes shares, so that floor and walls meet on lines.
long double SharedSpacing(const Extent& extent) {
    long double span = 0;
    for (int axis = 0; axis < 3; ++axis)
        span = std::max(span, extent.most[axis] - extent.least[axis]);
    return GridSpacingFor(span);
}

// A grid in `plane` at `at` whose square reaches one line past every box along the plane's two
// axes. An odd count puts a line through the origin and every line on a multiple of the spacing,
// where boxes drawn on round numbers have their edges.
SceneGrid GridAround(const Extent& extent, TGridPlane plane, long double at, long double spacing) {
    const int axes[3][2] = {{0, 1}, {1, 2}, {0, 2}};
    const auto* spanned = axes[static_cast<int>(plane)];
    long double reach = 0;
    for (const int axis : {spanned[0], spanned[1]})
        reach = std::max({reach, std::fabs(extent.least[axis]), std::fabs(extent.most[axis])});
    long double half = std::ceil(reach / spacing) + 1;
    // Boxes far from the origin get wider squares rather than more lines than a grid may hold.
    while (2 * half + 1 > kMaxGridLines) {
        // The next step up: the one nearest to twice this spacing.
        spacing = GridSpacingFor(spacing * 10);
        half = std::ceil(reach / spacing) + 1;
    }
    SceneGrid grid;
    grid.plane = plane;
    grid.at = QString::fromStdString(platform::ShortestText(static_cast<double>(at)));
    grid.spacing = QString::fromStdString(platform::ShortestText(static_cast<double>(spacing)));
    grid.count = static_cast<int>(2 * half + 1);
    return grid;
}

// The number of an angle's field, or why it has none, named as Start names the field.
std::optional<QString> ReadAngle(const QString& text, const char* field, long double& angle) {
    std::optional<double> value;
    try {
        value = platform::TextToNumber(text.toStdString());
    } catch (const platform::FloatFault& fault) {
        platform::ClearFaults();
        return QStringLiteral("%1: %2").arg(QLatin1String(field), QLatin1String(fault.what()));
    }
    if (!value)
        return QStringLiteral("%1: %2 is not a number")
            .arg(QLatin1String(field), QString::fromStdString(platform::QuotedText(text)));
    if (!std::isfinite(*value))
        return QStringLiteral("%1: %2 is not a finite number")
            .arg(QLatin1String(field), QString::fromStdString(platform::QuotedText(text)));
    angle = *value;
    return std::nullopt;
}

// Why the step cannot place `adding` grids: they would take the scene past the most it holds,
// or a box's text holds no finite number. Otherwise reads the boxes' extent.
std::optional<QString> RefuseToPlace(const Scene& scene, std::size_t adding, const QString& step,
                                     Extent& extent) {
    if (scene.grids.size() + adding > static_cast<std::size_t>(kMaxSceneGrids))
        return QStringLiteral("%1: a scene holds at most %2 grids").arg(step).arg(kMaxSceneGrids);
    if (std::optional<QString> error = ReadExtent(scene, extent))
        return step + QStringLiteral(": ") + *error;
    return std::nullopt;
}

// Why grids placed around far boxes cannot be drawn: a line one step past the boxes lies beyond
// the numbers a drawing forms.
std::optional<QString> RefuseToDraw(const std::vector<SceneGrid>& grids, const QString& step) {
    for (const SceneGrid& grid : grids) {
        const TGrid drawn{grid.plane, platform::TextToNumber(grid.at.toStdString()).value_or(0),
                          platform::TextToNumber(grid.spacing.toStdString()).value_or(0),
                          grid.count};
        if (!GridFits(drawn))
            return step + QStringLiteral(": the boxes reach too far out for a grid of %1 lines, "
                                         "%2 apart, to reach past them")
                              .arg(grid.count)
                              .arg(grid.spacing);
    }
    return std::nullopt;
}

} // namespace

long double GridSpacingFor(long double span) {
    if (!(span > 0) || !std::isfinite(span))
        return 1;
    const long double wanted = span / 5;
    const long double power = std::pow(10.0L, std::floor(std::log10(wanted)));
    long double best = power;
    // Nearest on a logarithmic scale, as 1, 2 and 5 are spread.
    for (const long double step : {2.0L, 5.0L, 10.0L})
        if (std::fabs(std::log(step * power / wanted)) < std::fabs(std::log(best / wanted)))
            best = step * power;
    return best;
}

std::optional<QString> AddFloorGrid(Scene& scene) {
    const QString step = QStringLiteral("Add Floor Grid");
    Extent extent;
    if (std::optional<QString> refused = RefuseToPlace(scene, 1, step, extent))
        return refused;
    const SceneGrid floor =
        GridAround(extent, TGridPlane::XY, extent.least[2], SharedSpacing(extent));
    if (std::optional<QString> refused = RefuseToDraw({floor}, step))
        return refused;
    scene.grids.push_back(floor);
    return std::nullopt;
}

std::optional<QString> AddWalls(Scene& scene) {
    const QString step = QStringLiteral("Add Walls");
    Extent extent;
    if (std::optional<QString> refused = RefuseToPlace(scene, 2, step, extent))
        return refused;
    long double horizontal = 0;
    long double vertical = 0;
    if (std::optional<QString> error =
            ReadAngle(scene.horizontalAngle, "Horizont. Angle", horizontal))
        return step + QStringLiteral(": ") + *error;
    if (std::optional<QString> error = ReadAngle(scene.verticalAngle, "Vertical angle", vertical))
        return step + QStringLiteral(": ") + *error;
    // The eye lies along (cos h cos v, sin h cos v, sin v): a wall goes on the far side of the
    // boxes along x and along y. Looking straight down, either side is behind.
    const long double toRadians = std::acos(-1.0L) / 180;
    const long double across = std::cos(vertical * toRadians);
    const long double eyeX = std::cos(horizontal * toRadians) * across;
    const long double eyeY = std::sin(horizontal * toRadians) * across;
    const long double spacing = SharedSpacing(extent);
    const std::vector<SceneGrid> walls = {
        GridAround(extent, TGridPlane::YZ, eyeX >= 0 ? extent.least[0] : extent.most[0], spacing),
        GridAround(extent, TGridPlane::XZ, eyeY >= 0 ? extent.least[1] : extent.most[1], spacing)};
    if (std::optional<QString> refused = RefuseToDraw(walls, step))
        return refused;
    for (const SceneGrid& wall : walls)
        scene.grids.push_back(wall);
    return std::nullopt;
}
