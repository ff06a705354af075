#include "raster.h"

#include <algorithm>
#include <utility>

namespace platform {

void Raster::Reset(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    stride_ = (static_cast<std::size_t>(width_) * 3 + 3) / 4 * 4;
    bytes_.assign(stride_ * static_cast<std::size_t>(height_), 0);
}

void Raster::Swap(Raster& other) noexcept {
    std::swap(width_, other.width_);
    std::swap(height_, other.height_);
    std::swap(stride_, other.stride_);
    bytes_.swap(other.bytes_);
}

} // namespace platform
