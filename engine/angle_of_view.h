#pragma once
// How wide a picture looks from the eye: the horizontal angle its world window spans in a
// projection.

#include "projection.h"

// The picture's horizontal angle of view in degrees: the angle between the two directions on
// the level through the view whose images lie half the world window's width (x1 to x2, in
// either order) left and right of the picture plane's centre, for the sphere radius R (its sign
// only mirrors) and, in Panini's projection, the compression d (negative or undefined counts as
// 0). Where the width reaches past the last direction the projection places on that level, the
// whole of it: half a turn in the orthographic projection, a whole turn in most others. NaN when
// the edges give no width (both the same infinity); never a floating-point fault.
// The lens dial's k (clamped to [-1, 1], undefined counts as 0) places the lens; where it folds
// (k < -1/2), as in the orthographic projection, a width past the fold counts as the angle of
// the fold.
double HorizontalAngleOfView(TProjection projection, double radius, double x1, double x2,
                             double paniniD = 1, double lensK = 0);
