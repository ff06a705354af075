/*
 * Turns projections into names through one switch, which parsing searches in reverse, so the two
 * directions cannot disagree.
 */
#include "projection.h"

const char* ProjectionName(TProjection projection) {
    switch (projection) {
    case TProjection::Orthographic:
        return "orthographic";
    case TProjection::Equisolid:
        return "equisolid";
    case TProjection::Equidistant:
        return "equidistant";
    case TProjection::Stereographic:
        return "stereographic";
    case TProjection::Rectilinear:
        return "rectilinear";
    case TProjection::Cylindrical:
        return "cylindrical";
    case TProjection::Equirectangular:
        return "equirectangular";
    case TProjection::Mercator:
        return "mercator";
    case TProjection::Panini:
        return "panini";
    case TProjection::Lens:
        return "lens";
    }
    // Reached only by a value that matches no enumerator, such as one cast from an integer.
    return "orthographic";
}

bool ParseProjection(std::string_view text, TProjection& projection) {
    // A projection left out of kProjections would still have a name but never parse; "mercator"
    // matches on the eighth pass.
    for (const TProjection candidate : kProjections) {
        if (text == ProjectionName(candidate)) {
            projection = candidate;
            return true;
        }
    }
    return false;
}
