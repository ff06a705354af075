#pragma once
// The construction lines a perspective drawing is built on, drawn in light grey before the
// edges: the horizon, the circle of the directions at right angles to the view (in the
// projections by longitude, the meridians every quarter turn instead), a cross at the centre of
// the view and a small circle at each vanishing point of the box's edges.

#include <cstdint>

#include "clipped_pen.h"
#include "curve_tracer.h"
#include "drawn_paths.h"
#include "geometry_types.h"
#include "picture_mapping.h"

// Light grey, as red + 256 * green + 65536 * blue.
inline constexpr std::uint32_t kGuideColor = 192 + 256u * 192 + 65536u * 192;
// Half the length of each arm of the centre's cross, and the radius of a vanishing point's
// circle, in pixels.
inline constexpr long double kCentreArm = 5;
inline constexpr long double kVanishingRadius = 4;

// The most directions of edges whose vanishing points one drawing shows: a scene of many boxes
// seldom has more than three, and the rest are left without.
inline constexpr int kMaxVanishingDirections = 64;

// Draws the guides for the boxes (`count` of them) on a picture of the given size and records
// them in `drawn`; with `labels`, records their names too: the horizon's, the circle's and each
// vanishing point's, named after the family of the first box's edges that has its direction.
void DrawGuides(const TPictureMapping& mapping, TCurveTracer& tracer, TClippedPen& pen,
                platform::Canvas& canvas, TDrawnPaths& drawn, int width, int height,
                const TBox* boxes, int count, bool labels = false);

// The name of the family of the box's edges that run parallel to edge `edge` (in drawing order,
// 0 to 11): the name of the first of AB, AD, AA', BC, DC, BB', CC', DD', A'B', A'D', B'C', D'C'
// that does, so that a box with parallel opposite edges has the families AB, AD and AA'; empty for
// an edge of no length.
const char* EdgeFamilyName(const TBox& box, int edge);
