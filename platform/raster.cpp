/*
 * Sizes and zeroes the pixel buffer: a width of 5 gives 16-byte rows, not 15.
 */
#include "raster.h"

#include <algorithm>

namespace platform {

void Raster::Reset(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    stride_ = (static_cast<std::size_t>(width_) * 3 + 3) / 4 * 4;
    bytes_.assign(stride_ * static_cast<std::size_t>(height_), 0);
}

} // namespace platform
