/*
 * Turns the typed texts of boxes and grids into numbers, stopping at the first one that cannot be
 * read. NumberOf throws Unread with the text's place in its message; ReadBox catches it and
 * returns the message, while ReadShapes catches it for grids and takes ReadBox's result for boxes.
 * Grids are read before boxes, so when both hold a bad text the grid's is the one named.
 */
#include "scene_shapes.h"

#include "float_fault.h"
#include "number_text.h"
#include "quoted_text.h"

namespace {

// Thrown inside ReadShapes only: the text, named by its place, that stops the reading.
struct Unread {
    std::string message;
};

// The number a text holds; `name` says where the text is when it holds none or overflows.
double NumberOf(const QString& text, const std::string& name) {
    std::optional<double> value;
    try {
        value = platform::TextToNumber(text.toStdString());
    } catch (const platform::FloatFault& fault) {
        platform::ClearFaults();
        throw Unread{name + ": " + fault.what()};
    }
    if (!value)
        throw Unread{name + ": " + platform::QuotedText(text) + " is not a number"};
    return *value;
}

} // namespace

std::uint32_t EngineColor(const QColor& color) {
    const QColor rgb = color.toRgb();
    // Grey (192, 192, 192) gives 192 + 49152 + 12582912 = 12632256; alpha is dropped.
    return static_cast<std::uint32_t>(rgb.red()) + 256u * static_cast<std::uint32_t>(rgb.green()) +
           65536u * static_cast<std::uint32_t>(rgb.blue());
}

std::string BoxCoordinateName(int box, int vertex, int coordinate) {
    static constexpr const char* kAxes[3] = {"x", "y", "z"};
    return "Box " + std::to_string(box + 1) + ", " + kVertexNames[vertex] + " " + kAxes[coordinate];
}

// A vertex is stored only once its x, y and z are all read, so on failure `box` holds the new
// vertices before the failing one and its old values from there on.
std::optional<std::string> ReadBox(const VertexTexts& texts, int index, TBox& box) {
    try {
        for (int v = 0; v < 8; ++v) {
            const auto& vertex = texts[static_cast<std::size_t>(v)];
            const auto coordinate = [&](int c) {
                return NumberOf(vertex[static_cast<std::size_t>(c)],
                                BoxCoordinateName(index, v, c));
            };
            box.vertex[v] = {coordinate(0), coordinate(1), coordinate(2), 1};
        }
    } catch (const Unread& unread) {
        return unread.message;
    }
    return std::nullopt;
}

DrawnShapes ReadShapes(const SceneShapes& shapes) {
    DrawnShapes drawn;
    drawn.current = shapes.current;
    // Sized for every box up front, so that indexes match the scene's even where the current box
    // is skipped or the reading stops early.
    drawn.boxes.resize(shapes.boxes.size());
    drawn.boxColors.reserve(shapes.boxes.size());
    for (const SceneBox& box : shapes.boxes)
        drawn.boxColors.push_back(EngineColor(box.color));
    try {
        for (std::size_t g = 0; g < shapes.grids.size(); ++g) {
            const SceneGrid& grid = shapes.grids[g];
            const std::string name = "Grid " + std::to_string(g + 1) + ", ";
            // If either text throws, neither the grid nor its colour is added, so both lists keep
            // the same length.
            drawn.grids.push_back({grid.plane, NumberOf(grid.at, name + "at"),
                                   NumberOf(grid.spacing, name + "spacing"), grid.count});
            drawn.gridColors.push_back(EngineColor(grid.color));
        }
        for (std::size_t b = 0; b < shapes.boxes.size(); ++b) {
            if (static_cast<int>(b) == shapes.current)
                continue;
            if (std::optional<std::string> error =
                    ReadBox(shapes.boxes[b].vertices, static_cast<int>(b), drawn.boxes[b])) {
                drawn.error = std::move(*error);
                break;
            }
        }
    } catch (const Unread& unread) {
        drawn.error = unread.message;
    }
    return drawn;
}
