#pragma once
// A 24-bit raster: rows from the top, 3 bytes a pixel in the order blue, green, red, each row
// padded to a multiple of 4 bytes as in a device-independent bitmap.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class Raster {
public:
    // Discards the old pixels and makes an empty raster of the given size; negative sizes count
    // as 0. The new pixels are zero.
    void Reset(int width, int height);
    // Trades pixels, size and all with `other`, copying nothing.
    void Swap(Raster& other) noexcept;

    int Width() const { return width_; }
    int Height() const { return height_; }
    std::size_t BytesPerLine() const { return stride_; }

    // Address of the first byte of row r, row 0 on top; r must lie in [0, Height()).
    std::uint8_t* Row(int r) { return bytes_.data() + static_cast<std::size_t>(r) * stride_; }
    const std::uint8_t* Row(int r) const {
        return bytes_.data() + static_cast<std::size_t>(r) * stride_;
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::size_t stride_ = 0;
    std::vector<std::uint8_t> bytes_;
};

} // namespace platform
