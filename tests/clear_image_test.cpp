// Clearing the picture writes the colour over exactly the part that the control and its raster
// share, whichever way the rows are filled: bytes outside it and the rows' padding stay as they
// were.
#include <gtest/gtest.h>

#include "Graph3d_2005.h"
#include "image_view.h"

namespace {

constexpr std::uint8_t kMarker = 0x5A;

struct Colour {
    std::uint8_t red, green, blue;
};

struct Sizes {
    int rasterWidth, rasterHeight;   // the raster
    int controlWidth, controlHeight; // the image control showing it
};

// Checks every byte of the raster, padding included, after a clear over a marked raster.
void ExpectClearedExactly(const Sizes& s, const Colour& c) {
    TDraw3D view;
    platform::Raster& raster = view.Image->Picture();
    raster.Reset(s.rasterWidth, s.rasterHeight);
    view.Image->resize(s.controlWidth, s.controlHeight);
    const std::size_t stride = raster.BytesPerLine();
    for (int r = 0; r < raster.Height(); ++r)
        std::fill_n(raster.Row(r), stride, kMarker);

    view.ClearImage(c.red, c.green, c.blue);

    const int width = std::min(s.rasterWidth, s.controlWidth);
    const int height = std::min(s.rasterHeight, s.controlHeight);
    for (int r = 0; r < raster.Height(); ++r) {
        const std::uint8_t* row = raster.Row(r);
        for (std::size_t b = 0; b < stride; ++b) {
            const int column = static_cast<int>(b / 3);
            const bool inside = r < height && column < width;
            const std::uint8_t colour[3] = {c.blue, c.green, c.red};
            const std::uint8_t expected = inside ? colour[b % 3] : kMarker;
            ASSERT_EQ(row[b], expected)
                << "row " << r << ", byte " << b << " of a " << s.rasterWidth << " x "
                << s.rasterHeight << " raster shown " << s.controlWidth << " x " << s.controlHeight;
        }
    }
}

TEST(ClearImage, WritesTheCommonPartOnlyAndNeverThePadding) {
    const Sizes sizes[] = {
        {500, 500, 500, 500}, // rows without padding
        {7, 5, 7, 5},         // 21 bytes padded to 24
        {500, 500, 300, 500}, // a narrower control: rows are no longer one run of bytes
        {500, 500, 500, 200}, // a lower control
        {8, 6, 20, 30},       // a larger control
        {501, 3, 501, 3},     // 1503 bytes padded to 1504
        {4, 4, 0, 4},         // nothing shown, nothing written
    };
    const Colour colours[] = {{255, 255, 255}, {0, 0, 0}, {17, 17, 17}, {255, 0, 0}, {1, 2, 3}};
    for (const Sizes& s : sizes)
        for (const Colour& c : colours)
            ExpectClearedExactly(s, c);
}

} // namespace
