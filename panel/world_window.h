#pragma once
// The world window's rules that the panel applies whenever its edges or the picture's size
// change.

#include <string>

// The top edge that gives the world window the proportions of a picture of width x height
// pixels, rounded to the double that is stored; a result beyond the range of double faults.
double ProportionalTop(double left, double right, double bottom, int width, int height);

// The text of the top edge a picture of width x height pixels drawn from the panel's texts
// derives: at the panel's own 500 x 500, two decimals, as its field holds them; at another size
// every digit, since two decimals may not even keep the top apart from the bottom of a wide
// picture. A result beyond the range of double faults.
std::string DerivedTopText(double left, double right, double bottom, int width, int height);

struct TWindowEdges {
    double left, right, bottom, top;
};

// The world window that a picture of width x height pixels shows for a window the user set:
// the same centre, and both sides scaled by one factor, so that the set window fits the picture
// exactly along one direction and lies within it along the other. A result beyond the range of
// double faults.
TWindowEdges FittedWindow(const TWindowEdges& set, int width, int height);

// An edge of a world window `width` wide as a field shows it: six significant digits, and the
// further digits that keep it within a millionth of the width of its value.
std::string WorldEdgeText(double value, long double width);
