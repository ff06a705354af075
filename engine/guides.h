#pragma once
// The construction lines a perspective drawing is built on, drawn in light grey before the
// edges: the horizon, the circle of the directions at right angles to the view, a cross at the
// centre of the view and a small circle at each vanishing point of the box's edges.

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

// Draws the guides for the box on a picture of the given size and records them in `drawn`.
void DrawGuides(const TPictureMapping& mapping, TCurveTracer& tracer, TClippedPen& pen,
                platform::Canvas& canvas, TDrawnPaths& drawn, int width, int height,
                const TBox& box);
