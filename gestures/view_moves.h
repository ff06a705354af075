#pragma once
// The arithmetic of the gestures: turning the view, zooming its world window about a point and
// moving the eye. Worked in extended precision like the drawing; every result is stored as the
// double a field holds, and one beyond the range of double throws FloatFault(Overflow).

struct TViewAngles {
    double alfa; // Horizont. Angle, degrees
    double beta; // Vertical angle, degrees
};

struct TWorldWindow {
    double x1, x2; // left and right edges
    double y1, y2; // bottom and top edges
};

// The angles after turning the box as if grabbed: a turn to the right lowers the horizontal
// angle, a turn downwards raises the vertical one. Nothing is clamped or wrapped.
TViewAngles TurnedAngles(TViewAngles angles, long double rightDegrees, long double downDegrees);

// factor^notches for a whole or fractional number of notches.
long double NotchFactor(long double factor, double notches);

// The world window zoomed in by `factor` (below 1 zooms out) about the picture point (column,
// row) of a picture `width` x `height` pixels: the world point there stays there. Its left, right
// and bottom edges are returned; the top edge (y2) is the one the panel derives from them, which
// keeps the picture's proportions, before the panel rounds it for its field.
TWorldWindow ZoomedWindow(const TWorldWindow& window, double column, double row, int width,
                          int height, long double factor);

// The eye's distance moved nearer by `factor` (below 1 moves it away).
double NearerDistance(double distance, long double factor);
