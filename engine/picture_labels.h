#pragma once
// Where names go on the picture: beside a point, or beside the part of a drawn curve that lies
// on the picture. They are recorded with the drawing for whoever paints text; the engine itself
// has no font and draws no letter.

#include <cstdint>

#include "drawn_paths.h"
#include "geometry_types.h"
#include "picture_mapping.h"

// Black for the vertices' names; for the guides', a grey darker than their lines, so that the
// words read where the lines stay in the background.
inline constexpr std::uint32_t kVertexLabelColor = 0;
inline constexpr std::uint32_t kGuideLabelColor = 112 + 256u * 112 + 65536u * 112;

// The letters' pixel size on a picture of this size: 12 on the 500 x 500 picture, in proportion
// to its shorter side, so that a picture drawn larger keeps the proportions of its words.
double LabelSize(int width, int height);

// Whether the point (x, y), in picture coordinates, lies on a picture of this size: within the
// squares of its pixels.
bool OnPicture(long double x, long double y, int width, int height);

// Records `text` beside (x, y) when that point lies on the picture: on the side asked for, or,
// where the text would run off the picture that way and fits the other way, on the other side.
void RecordPointLabel(TDrawnPaths& drawn, const char* text, long double x, long double y, int width,
                      int height, int sideX, int sideY, double gap, std::uint32_t color);

// Records `text` beside the point of the paths [firstPath, endPath) of the record that lies on
// the picture farthest in the direction (towardX, towardY); nothing when no part of them does.
void RecordCurveLabel(TDrawnPaths& drawn, int firstPath, int endPath, int width, int height,
                      double towardX, double towardY, const char* text, int sideX, int sideY,
                      std::uint32_t color);

// Records the names of the box's vertices whose images, seen from the eye, lie on the picture,
// each beside its image on the side away from the middle of those images; vertices whose images
// coincide (within a quarter of the letters' size) get one label, at the first one's image, that
// joins their names in order ("B, A'").
void RecordVertexLabels(const TPictureMapping& mapping, const TPoint3D& eye, TDrawnPaths& drawn,
                        int width, int height, const TBox& box);
