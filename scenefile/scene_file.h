#pragma once
// Scene files: JSON with the panel's texts, extension .spherebox.
//
//   {"spherebox": 1,
//    "box": {"A": ["0", "0", "-2.5"], ..., "D'": ["0", "5", "2.5"]},
//    "horizontal_angle": "20", "vertical_angle": "30", "center_distance": "9",
//    "window": {"left": "-4", "right": "7", "bottom": "-7", "top": "4"},
//    "projection": "orthographic", "smooth": false, "guides": false, "labels": false,
//    "lens": 0, "panini_d": 1}
// Version 2 holds every box and grid of a scene in place of "box":
//   "boxes": [{"A": [...], ..., "D'": [...], "color": "#rrggbb"}, ...], "current": 0,
//   "grids": [{"plane": "xy", "at": "-2.5", "spacing": "1", "count": 20, "color": "#c0c0c0"}]
// with 1 to kMaxSceneBoxes boxes; "current" counts from 0 and may be left out for the first box,
// "grids" for none, and a colour for red boxes and light grey grids. Messages count the items
// of a list from 1, as they count a vertex's coordinates: "boxes"[3]."B'"[2] is the y of the
// third box's B'. A scene of one red box and no grids is written as version 1.
// The last six may be left out for the defaults shown. The lens dial's k ("lens", in [-1, 1])
// and Panini's d ("panini_d", at least 0) are written only where they say something: with their
// projection chosen, or when they differ from their defaults. Either is written as the text "-0"
// when it is -0, which the JSON number -0 would turn into 0.

#include <QByteArray>
#include <QString>
#include <optional>

#include "scene.h"

// The newest format this program reads and writes.
inline constexpr int kSceneFormatVersion = 2;
// The most boxes, grids and lines each way of a grid a scene holds.
inline constexpr int kMaxSceneBoxes = 10000;
inline constexpr int kMaxSceneGrids = 100;
inline constexpr int kMaxGridLines = 1000;
// Larger files are refused unread, and larger scenes are not written: a scene of the most boxes
// fits unless its texts are long.
inline constexpr qint64 kMaxSceneFileBytes = 32 * 1024 * 1024;

// A scene read and checked as a whole, or what was first found wrong with it.
struct SceneReading {
    std::optional<Scene> scene;
    QString error;           // without the file's name; empty when the scene was read
    bool topDerived = false; // the file gave no top edge: it was derived for 500 x 500
};

// Why the panel would refuse this text in a field ("\"abc\" is not a number"), or nothing when
// it takes it. A number beyond the range of double is taken: Start reports it.
std::optional<QString> RefusalOf(const QString& text);

// The top edge, with its two decimals, that the panel derives from the scene's left, right and
// bottom edges for its 500 x 500 picture; or, in `error`, why it cannot be derived.
QString DerivedTop(const Scene& scene, QString& error);

// The grid plane's name in scene files: "xy", "yz" or "xz".
QString GridPlaneName(TGridPlane plane);

// Whether the scene is written as version 1: one red box and no grids.
bool IsSingleBoxScene(const Scene& scene);

// The projections' names, as a list for messages: "orthographic, equisolid, ...".
QString ProjectionNames();

// Checks a scene file's contents. Texts must be numbers as the panel reads them; a JSON number
// becomes the shortest text that reads back as the same double. A missing top edge is derived
// from the other three as the panel derives it for its 500 x 500 picture.
SceneReading ParseScene(const QByteArray& contents);

// Reads and checks the file at path; nothing of it is used unless all of it passes.
SceneReading ReadSceneFile(const QString& path);

// The scene as the JSON text that ParseScene reads back to the same scene.
QByteArray SceneJson(const Scene& scene);

// Writes the scene all at once: on failure the file that was there is left untouched. A scene
// larger than a file may be to open again is refused before anything is written. Returns the
// reason of a failure.
std::optional<QString> WriteSceneFile(const QString& path, const Scene& scene);
