#pragma once
// Vectors of space in extended precision, for the geometry of the projections.

#include <cmath>

#include "geometry_types.h"

struct TVector {
    long double x = 0;
    long double y = 0;
    long double z = 0;
};

inline TVector ToVector(const TPoint3D& p) {
    return {p.x, p.y, p.z};
}
inline TVector operator+(const TVector& a, const TVector& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline TVector operator-(const TVector& a, const TVector& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline TVector operator-(const TVector& a) {
    return {-a.x, -a.y, -a.z};
}
inline TVector operator*(long double k, const TVector& a) {
    return {k * a.x, k * a.y, k * a.z};
}
inline long double Dot(const TVector& a, const TVector& b) {
    return (a.x * b.x + a.y * b.y) + a.z * b.z;
}
inline TVector Cross(const TVector& a, const TVector& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Euclidean length; sqrtl is one x87 instruction here (no errno), raising nothing for a finite
// square.
inline long double Length(const TVector& a) {
    return sqrtl(Dot(a, a));
}
