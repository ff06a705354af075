#pragma once
// The world window's rule that the panel applies whenever its edges change.

// The top edge that gives the world window the proportions of a picture of width x height
// pixels, rounded to the double that is stored; a result beyond the range of double faults.
double ProportionalTop(double left, double right, double bottom, int width, int height);
