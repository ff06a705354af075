#pragma once
// The picture the panel's initial texts give: a cube of edge 5 (base at z = -2.5 over the square
// from (0, 0) to (5, 5), top at z = 2.5) seen from 20 and 30 degrees at distance 9 through the
// window -4..7 by -7..4 on 500 x 500 pixels.

#include "geometry_types.h"

struct Pixel {
    int x;
    int y;
    bool operator==(const Pixel&) const = default;
};

inline TBox InitialBox() {
    TBox box;
    const double corners[4][2] = {{0, 0}, {5, 0}, {5, 5}, {0, 5}};
    for (int i = 0; i < 4; ++i) {
        box.vertex[i] = {corners[i][0], corners[i][1], -2.5, 1};
        box.vertex[i + 4] = {corners[i][0], corners[i][1], 2.5, 1};
    }
    return box;
}

// The pixels of the 21 samples of the first edge, A to B.
inline constexpr Pixel kFirstEdge[21] = {
    {182, 257}, {179, 262}, {176, 268}, {172, 274}, {169, 280}, {166, 286}, {162, 292},
    {159, 298}, {155, 305}, {151, 311}, {147, 318}, {143, 325}, {139, 332}, {134, 339},
    {130, 347}, {126, 354}, {121, 361}, {117, 369}, {112, 376}, {107, 384}, {103, 391}};

struct EdgePixels {
    Pixel first, eleventh, last;
};

// First, eleventh and last sample of each edge.
inline constexpr EdgePixels kWorkedBox[12] = {
    {{182, 257}, {147, 318}, {103, 391}}, {{103, 391}, {213, 425}, {322, 434}},
    {{322, 434}, {340, 355}, {346, 287}}, {{346, 287}, {266, 275}, {182, 257}},
    {{182, 84}, {129, 120}, {29, 198}},   {{29, 198}, {258, 254}, {464, 280}},
    {{464, 280}, {426, 173}, {397, 122}}, {{397, 122}, {294, 99}, {182, 84}},
    {{182, 257}, {182, 182}, {182, 84}},  {{103, 391}, {73, 331}, {29, 198}},
    {{322, 434}, {377, 391}, {464, 280}}, {{346, 287}, {374, 217}, {397, 122}},
};
