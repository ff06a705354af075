#pragma once
// The world window's rule that the panel applies whenever its edges change.

#include <string>

// The top edge that gives the world window the proportions of a picture of width x height
// pixels, rounded to the double that is stored; a result beyond the range of double faults.
double ProportionalTop(double left, double right, double bottom, int width, int height);

// The text of the top edge a picture of width x height pixels drawn from the panel's texts
// derives: at the panel's own 500 x 500, two decimals, as its field holds them; at another size
// every digit, since two decimals may not even keep the top apart from the bottom of a wide
// picture. A result beyond the range of double faults.
std::string DerivedTopText(double left, double right, double bottom, int width, int height);
