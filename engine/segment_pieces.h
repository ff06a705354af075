#pragma once
// The pieces of a segment whose image is continuous. The image breaks where the segment passes
// through the eye (in every projection), where it passes the ray straight behind the eye (where
// that ray has no single image: equisolid, equidistant, stereographic), and, in linear
// perspective, where it crosses the eye's plane, behind which nothing is shown. In the
// cylindrical projections it breaks where it passes straight up or down from the eye (the poles,
// where every longitude meets) and where it crosses the seam straight behind the eye, from one
// side of the picture to the other; in Panini's, where it enters the directions with
// cos lambda <= -d, whose images have run off to infinity. A lens dialled above 1/2 breaks where
// the segment enters the cone of directions beyond the angle pi / (2 k) from the view, whose
// images have run off to infinity. Each piece stops a hair short of its break, where the image is
// still as accurate as at any other sample.

#include "extended_vector.h"
#include "picture_mapping.h"

// A part [first, last] of a curve's parameter range. In the orthographic projection the image
// turns back on itself where the curve crosses the eye's plane (the sphere's rim), and in a lens
// dialled below -1/2 where it crosses the cone of the angle pi / (2 |k|): `fold` holds the
// `folds` such parameters that lie inside, in order.
struct TPiece {
    long double first = 0;
    long double last = 0;
    int folds = 0;
    long double fold[2] = {0, 0};
};

// The segment passes a break when it comes closer than this to it, in units of its own parameter
// (its length): the turn of the image there is too quick for any sampling to follow.
inline constexpr long double kThroughDistance = 0x1p-44L;

// The most pieces a segment breaks into.
inline constexpr int kMaxPieces = 4;

// Writes the pieces of the segment of directions start + t step, 0 <= t <= end (in the view's
// frame), in order, and returns their count (at most kMaxPieces); none for a segment of length 0.
int SegmentPieces(const TPictureMapping& mapping, const TVector& start, const TVector& step,
                  long double end, TPiece pieces[kMaxPieces]);
