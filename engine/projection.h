#pragma once
// The projections the view window can draw with, and their names as files and the command line
// spell them. No Qt here: everything that reads or writes a name can use it.

#include <string_view>
#include <type_traits>

// How a direction seen from the eye is placed on the picture. The first five are radially
// symmetric: the direction at the angle theta from the viewing direction lands at the distance
// R g(theta) from the picture's centre. The others are cylindrical: they place the direction by
// its longitude lambda around the picture's up direction (0 straight ahead, positive to the
// right, up to half a turn straight behind) and its latitude phi above the level through the
// view.
enum class TProjection {
    Orthographic,    // g = sin theta: the sphere seen straight on from the front
    Equisolid,       // g = 2 sin(theta / 2)
    Equidistant,     // g = theta
    Stereographic,   // g = 2 tan(theta / 2)
    Rectilinear,     // g = tan theta: ordinary linear perspective
    Cylindrical,     // (R lambda, R tan phi): verticals stay straight
    Equirectangular, // (R lambda, R phi): the whole sphere on a rectangle
    Mercator,        // (R lambda, R asinh(tan phi))
    // (R S sin lambda, R S tan phi) with S = (d + 1) / (d + cos lambda) for a compression d >= 0;
    // d = 0 is rectilinear
    Panini,
    // The dial through the first five: g = tan(k theta) / k for k > 0, theta for k = 0 and
    // sin(|k| theta) / |k| for k < 0, k in [-1, 1]; so k = 1 is rectilinear, 1/2 stereographic,
    // 0 equidistant, -1/2 equisolid and -1 orthographic.
    Lens,
};

// Every projection, in the order a menu lists them.
inline constexpr TProjection kProjections[] = {
    TProjection::Orthographic,    TProjection::Equisolid,
    TProjection::Equidistant,     TProjection::Stereographic,
    TProjection::Rectilinear,     TProjection::Cylindrical,
    TProjection::Equirectangular, TProjection::Mercator,
    TProjection::Panini,          TProjection::Lens};

// Whether the projection places directions by longitude and latitude, with a seam straight
// behind the eye, rather than around the picture's centre.
constexpr bool IsCylindrical(TProjection projection) {
    return projection == TProjection::Cylindrical || projection == TProjection::Equirectangular ||
           projection == TProjection::Mercator || projection == TProjection::Panini;
}

// Calls f with the projection as a compile-time constant (a std::integral_constant), so that a
// loop over many samples chooses the projection once and holds only that projection's
// arithmetic.
template <class F> decltype(auto) WithProjection(TProjection projection, F&& f) {
    using P = TProjection;
    switch (projection) {
    case P::Equisolid:
        return f(std::integral_constant<P, P::Equisolid>{});
    case P::Equidistant:
        return f(std::integral_constant<P, P::Equidistant>{});
    case P::Stereographic:
        return f(std::integral_constant<P, P::Stereographic>{});
    case P::Rectilinear:
        return f(std::integral_constant<P, P::Rectilinear>{});
    case P::Cylindrical:
        return f(std::integral_constant<P, P::Cylindrical>{});
    case P::Equirectangular:
        return f(std::integral_constant<P, P::Equirectangular>{});
    case P::Mercator:
        return f(std::integral_constant<P, P::Mercator>{});
    case P::Panini:
        return f(std::integral_constant<P, P::Panini>{});
    case P::Lens:
        return f(std::integral_constant<P, P::Lens>{});
    case P::Orthographic:
        break;
    }
    return f(std::integral_constant<P, P::Orthographic>{});
}

// The lower-case name of a projection, e.g. "stereographic".
const char* ProjectionName(TProjection projection);

// The projection a name stands for; false, leaving `projection` as it was, when the text is not
// exactly one of the names.
bool ParseProjection(std::string_view text, TProjection& projection);
