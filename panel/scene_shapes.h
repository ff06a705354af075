#pragma once
// The boxes and grids of a scene as the panel keeps them: texts as typed, and colours; and the
// numbers they are drawn from, read once when they change.

#include <QColor>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "geometry_types.h"
#include "grid_lines.h"
#include "shared_list.h"

// A, B, C, D of the base, then A', B', C', D' of the top; each as x, y, z.
using VertexTexts = std::array<std::array<QString, 3>, 8>;

// One box: its vertices' texts and the colour of its edges.
struct SceneBox {
    VertexTexts vertices;
    QColor color = QColor(255, 0, 0);

    bool operator==(const SceneBox&) const = default;
};

// One grid: its plane, where the plane lies along its normal and the lines' spacing as texts,
// the count of lines each way and their colour.
struct SceneGrid {
    TGridPlane plane = TGridPlane::XY;
    QString at = QStringLiteral("0");
    QString spacing = QStringLiteral("1");
    int count = 10;
    QColor color = QColor(192, 192, 192);

    bool operator==(const SceneGrid&) const = default;
};

// A scene's boxes and grids: copies share every item that neither changed.
using SceneBoxes = platform::SharedList<SceneBox>;
using SceneGrids = platform::SharedList<SceneGrid>;

// Every box, which one the panel's fields show, and every grid. The current box's texts here
// may be stale: its fields hold them.
struct SceneShapes {
    SceneBoxes boxes = SceneBoxes(1);
    int current = 0;
    SceneGrids grids;

    bool operator==(const SceneShapes&) const = default;
};

// The numbers a scene's boxes and grids are drawn with, colours as the engine takes them.
struct DrawnShapes {
    std::vector<TBox> boxes; // the current box's place is filled from the fields at Start
    std::vector<std::uint32_t> boxColors;
    std::vector<TGrid> grids;
    std::vector<std::uint32_t> gridColors;
    int current = 0;
    // Why the scene cannot be drawn: the first text of a box other than the current one, or of
    // a grid, that is not a number, named by its place; empty when every text was read.
    std::string error;
};

// The colour as the engine takes it: red + 256 green + 65536 blue.
std::uint32_t EngineColor(const QColor& color);

// The name of a box's coordinate for messages, counting boxes from 1: "Box 3, B' y".
std::string BoxCoordinateName(int box, int vertex, int coordinate);

// Reads a box's texts, box `index` counting from 0, into `box` as the panel reads a field;
// returns the first text that is not a number, or that overflows, named by its place.
std::optional<std::string> ReadBox(const VertexTexts& texts, int index, TBox& box);

// Reads every text of the shapes but the current box's, as the panel reads a field; the first
// one that is not a number, or that overflows, is named in `error` and the rest left unread.
DrawnShapes ReadShapes(const SceneShapes& shapes);
