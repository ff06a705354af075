#include "canvas.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform {
namespace {

// Wide enough for 2 * length * length with lengths up to 2^32: no overflow for any endpoints.
using Wide = __int128;
// Lines shorter than this keep 2 * length * length inside 64 bits, and their divisions cheap.
constexpr std::int64_t kShortLine = std::int64_t{1} << 30;

template <class Int> Int FloorDiv(Int a, Int b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
template <class Int> Int CeilDiv(Int a, Int b) {
    return -FloorDiv(-a, b);
}

// Range of the step i for which start + dir * i lies in [0, limit).
void ClipSteps(std::int64_t start, int dir, std::int64_t limit, std::int64_t& lo,
               std::int64_t& hi) {
    if (dir > 0) {
        lo = std::max(lo, -start);
        hi = std::min(hi, limit - 1 - start);
    } else {
        lo = std::max(lo, start - (limit - 1));
        hi = std::min(hi, start);
    }
}

// Narrows [lo, hi] to the steps whose minor offset k(i) lies in [kLo, kHi]; k is monotone in i.
template <class Int>
void ClipByMinor(std::int64_t major, std::int64_t minor, std::int64_t kLo, std::int64_t kHi,
                 std::int64_t& lo, std::int64_t& hi) {
    const Int first = CeilDiv<Int>(2 * Int{major} * kLo - major, 2 * Int{minor});
    const Int last = FloorDiv<Int>(2 * Int{major} * (kHi + 1) - 1 - major, 2 * Int{minor});
    lo = static_cast<std::int64_t>(std::max<Int>(lo, first));
    hi = static_cast<std::int64_t>(std::min<Int>(hi, last));
}

// k(i) and the remainder of its division, from which the walk goes on by adding.
template <class Int>
void MinorAt(std::int64_t i, std::int64_t major, std::int64_t minor, std::int64_t& k,
             std::int64_t& rest) {
    const Int numerator = 2 * Int{i} * minor + major;
    k = static_cast<std::int64_t>(numerator / (2 * Int{major}));
    rest = static_cast<std::int64_t>(numerator % (2 * Int{major}));
}

} // namespace

void Canvas::LineTo(std::int32_t x, std::int32_t y) {
    const PixelPoint from = pos_;
    pos_ = {x, y};
    if (listener_)
        listener_->MarkForRepaint();
    // Walk along the major axis u; step i paints u = u0 + su * i and v = v0 + sv * k(i), with
    // k(i) = floor((2 i minor + major) / (2 major)), the minor offset rounded half up.
    const std::int64_t dx = std::int64_t{x} - from.x;
    const std::int64_t dy = std::int64_t{y} - from.y;
    const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    const std::int64_t du = xMajor ? dx : dy, dv = xMajor ? dy : dx;
    const std::int64_t major = du < 0 ? -du : du, minor = dv < 0 ? -dv : dv;
    if (major == 0)
        return;
    const std::int64_t u0 = xMajor ? from.x : from.y, v0 = xMajor ? from.y : from.x;
    const int su = du < 0 ? -1 : 1, sv = dv < 0 ? -1 : 1;
    const std::int64_t uLimit = xMajor ? raster_.Width() : raster_.Height();
    const std::int64_t vLimit = xMajor ? raster_.Height() : raster_.Width();

    std::int64_t lo = 0, hi = major - 1; // the target pixel (i = major) is never painted
    ClipSteps(u0, su, uLimit, lo, hi);
    std::int64_t kLo = 0, kHi = minor; // k runs from 0 to minor along the whole line
    ClipSteps(v0, sv, vLimit, kLo, kHi);
    if (kLo > kHi || lo > hi)
        return;
    // A line that lies wholly on the raster, as nearly all do, needs no division to clip it or
    // to find where its walk starts.
    const bool whole = lo == 0 && hi == major - 1 && kLo == 0 && kHi == minor;
    const bool isShort = major < kShortLine;
    if (minor > 0 && !whole) {
        if (isShort)
            ClipByMinor<std::int64_t>(major, minor, kLo, kHi, lo, hi);
        else
            ClipByMinor<Wide>(major, minor, kLo, kHi, lo, hi);
    }
    if (lo > hi)
        return;

    const auto blue = static_cast<std::uint8_t>(penColor_ >> 16);
    const auto green = static_cast<std::uint8_t>(penColor_ >> 8);
    const auto red = static_cast<std::uint8_t>(penColor_);
    std::int64_t k = 0, rest = major; // k(0) = 0, with major left over
    if (!whole) {
        if (isShort)
            MinorAt<std::int64_t>(lo, major, minor, k, rest);
        else
            MinorAt<Wide>(lo, major, minor, k, rest);
    }
    // The walk moves a byte offset: one step along u each pixel, one along v as well when the
    // rounded offset grows. That choice is taken without a branch, since its pattern along a
    // line of any slope but the simplest defeats prediction.
    const auto stride = static_cast<std::ptrdiff_t>(raster_.BytesPerLine());
    const std::ptrdiff_t uStep = xMajor ? 3 * su : su * stride;
    const std::ptrdiff_t vStep = xMajor ? sv * stride : 3 * sv;
    const std::int64_t u = u0 + su * lo, v = v0 + sv * k;
    std::ptrdiff_t at = (xMajor ? v : u) * stride + 3 * (xMajor ? u : v);
    std::uint8_t* const bytes = raster_.Row(0);
    // Blue and green in memory order, written as one.
    const std::uint8_t blueGreenBytes[2] = {blue, green};
    std::uint16_t blueGreen;
    std::memcpy(&blueGreen, blueGreenBytes, 2);
    // Both outcomes of a step are formed from the remainder at once, so that the walk waits
    // only for one addition and one selection per pixel.
    const std::int64_t twoMinor = 2 * minor, twoMinorLessMajor = 2 * (minor - major);
    const std::ptrdiff_t diagonalStep = uStep + vStep;
    for (std::int64_t i = lo; i <= hi; ++i) {
        std::memcpy(bytes + at, &blueGreen, 2);
        bytes[at + 2] = red;
        const std::int64_t straight = rest + twoMinor, diagonal = rest + twoMinorLessMajor;
        const bool turns = diagonal >= 0;
        rest = turns ? diagonal : straight;
        at += turns ? diagonalStep : uStep;
    }
}

} // namespace platform
