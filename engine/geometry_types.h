#pragma once
// Points of space and of the picture plane, as the engine and the control panel share them.

struct TPoint3D {
    double x = 0;
    double y = 0;
    double z = 0;
    double w = 0; // homogeneous weight: 1 for box vertices; the geometry never reads it
};

// A point on the picture plane in world units, x to the right and y upwards.
struct TPoint2D {
    double x = 0;
    double y = 0;
};

// Vertices A, B, C, D of the base, then A', B', C', D' of the top.
struct TBox {
    TPoint3D vertex[8];
};

// The names of the vertices, in that order, as the panel, the scene files and the picture's
// labels write them.
inline constexpr const char* kVertexNames[8] = {"A", "B", "C", "D", "A'", "B'", "C'", "D'"};

// The box's edges as pairs of vertex indices, in drawing order: base ring, top ring, uprights.
inline constexpr int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                      {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
