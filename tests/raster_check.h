#pragma once
// Colour checks on a raster's pixels (bytes blue, green, red).

#include "raster.h"

inline bool PixelIs(const platform::Raster& raster, int x, int y, std::uint8_t red,
                    std::uint8_t green, std::uint8_t blue) {
    const std::uint8_t* p = raster.Row(y) + 3 * x;
    return p[0] == blue && p[1] == green && p[2] == red;
}

inline bool IsRedAt(const platform::Raster& raster, int x, int y) {
    return PixelIs(raster, x, y, 255, 0, 0);
}

inline bool IsWhiteAt(const platform::Raster& raster, int x, int y) {
    return PixelIs(raster, x, y, 255, 255, 255);
}

// Pixels that are not white.
inline int CountNotWhite(const platform::Raster& raster) {
    int count = 0;
    for (int y = 0; y < raster.Height(); ++y)
        for (int x = 0; x < raster.Width(); ++x)
            count += !IsWhiteAt(raster, x, y);
    return count;
}

inline bool OnlyWhiteAndRed(const platform::Raster& raster) {
    for (int y = 0; y < raster.Height(); ++y)
        for (int x = 0; x < raster.Width(); ++x)
            if (!IsWhiteAt(raster, x, y) && !IsRedAt(raster, x, y))
                return false;
    return true;
}

// Pixels darker than mid-grey in every colour: the edges' red and the guides' light grey never
// are; the labels' letters are.
inline int CountDark(const platform::Raster& raster) {
    int count = 0;
    for (int y = 0; y < raster.Height(); ++y)
        for (int x = 0; x < raster.Width(); ++x) {
            const std::uint8_t* p = raster.Row(y) + 3 * x;
            count += p[0] < 128 && p[1] < 128 && p[2] < 128;
        }
    return count;
}
