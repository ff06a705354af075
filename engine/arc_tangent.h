#pragma once
// The angle of a direction in the plane, in extended precision, without the x87's fpatan: a
// table and a short series, whose plain arithmetic overlaps from one sample to the next where
// the microcoded instruction makes each wait for the one before.

// atan2(y, x) for y >= 0, in [0, pi]; 0 for (0, 0).
long double ArcTangent2(long double y, long double x);
