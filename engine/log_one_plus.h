#pragma once
// The natural logarithm of 1 + x in extended precision, without the C library's log1pl: a table
// and a short series, whose plain arithmetic overlaps from one sample to the next where the
// library's routine makes each wait for the one before. Inline, for the sample loops that use it.

#include "float_fault.h"

namespace log_one_plus_detail {

// An extended value as the double nearest to it and the double nearest to the rest.
struct TSplitLog {
    double hi, lo;
};
// log(1 + k / 512), k = 0 to 512.
inline constexpr int kSteps = 512;
inline constexpr TSplitLog kLogs[kSteps + 1] = {
#include "log_table.inc"
};

} // namespace log_one_plus_detail

// log(1 + x) for x >= 0, finite, within a few units in the last place.
inline long double LogOnePlus(long double x) {
    using namespace log_one_plus_detail;
    // The constants as doubles, written out: with the rounding mode a run-time setting, the
    // compiler does not fold 1 / 3.0 and its kind. 1.5 * 2^54 has units in the last place of
    // 1 / 512 in the extended format, so adding and taking it away rounds to the table's step.
    // log 2 is split so that its first part times any exponent is exact.
    constexpr double kToSteps = 0x1.8p54, kThird = 0x1.5555555555555p-2, kFifth = 0.2;
    constexpr double kLog2Hi = 0x1.62e42fefa39e0p-1, kLog2Lo = 0x1.e6af278ece601p-50;
    // 1 + x = m 2^e with m in [1, 2) taken apart by the x87 itself; m is reduced to the nearest
    // step c = 1 + k / 512, log m = log c + 2 atanh(r) with r = (m - c) / (m + c), |r| <= 1/2048,
    // where the series up to r^5 leaves a relative error below 2^-64.
    const long double w = 1 + x;
    // What the rounding of 1 + x lost, exact (the larger operand first): below 1 + x = 2 it is
    // a large part of a small logarithm, and m is w itself; beyond, it is below the rounding of
    // the result.
    const long double lost = w < 2 ? x - (w - 1) : 0.0L;
    long double m, e;
    asm("fxtract" : "=t"(m), "=u"(e) : "0"(w));
    const long double fraction = m - 1;
    const long double c = (fraction + kToSteps) - kToSteps;
    const int k = platform::RoundToInt32Unchecked(c * kSteps);
    const long double r = ((fraction - c) + lost) / ((m + (1 + c)) + lost);
    // The series beyond 2 r, below 2^-20 of it, and the rests of the table and of log 2 are
    // summed in doubles: exact enough at that size, and off the x87, whose stack would otherwise
    // spill to memory. e is a whole number of at most 15 bits.
    const double rest = static_cast<double>(r), u = rest * rest;
    const double exponent = static_cast<double>(e);
    const TSplitLog& log = kLogs[k];
    const double small = (exponent * kLog2Lo + log.lo) + (2 * rest * u) * (kThird + u * kFifth);
    return (e * kLog2Hi + log.hi) + (2 * r + small);
}
