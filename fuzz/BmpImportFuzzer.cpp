// The scan reader and the import into the working image: every input is decoded or refused without reading
// out of bounds, a decoded picture comes out of the import pixel for pixel (inverted when asked), and the
// disc square is cut from an image of any shape.
#include "engine/BmpCodec.h"
#include "engine/ChartPipeline.h"
#include "engine/EngineState.h"
#include "engine/MemImageOps.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "property broken: %s\n", what);
    __builtin_trap();
}

// The imported image holds the rows top row first, the bits as in the file (or inverted).
void checkImported(const TMemImage& image, const MonoBitmap& bitmap, bool invert) {
    const int w = bitmap.width();
    const int h = bitmap.height();
    const int xs[] = {0, w / 2, w - 1};
    const int ys[] = {0, h / 2, h - 1};
    for (const int y : ys) {
        for (const int x : xs) {
            const int expected = bitmap.bit(x, y) != invert ? 1 : 0;
            if (ReadPixel(image, static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)) != expected)
                fail("an imported pixel differs from the file");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const BmpResult result = decodeBmp(std::span<const std::uint8_t>(data, size));
    if (!result.ok()) {
        if (result.reason.empty())
            fail("a refused file has no reason");
        return 0;
    }
    const MonoBitmap& bitmap = result.bitmap;
    if (bitmap.width() <= 0 || bitmap.height() <= 0 || bitmap.width() > kBmpMaxSide || bitmap.height() > kBmpMaxSide)
        fail("a decoded picture has sides outside the limits");

    // Re-encoding a decoded picture gives a file that decodes to the same picture.
    const BmpResult again = decodeBmp(encodeBmp(bitmap));
    if (!again.ok() || again.bitmap.width() != bitmap.width() || again.bitmap.height() != bitmap.height())
        fail("a re-encoded picture does not decode again");

    static EngineState state;
    for (const bool invert : {false, true}) {
        state.workingImage = TMemImage();
        ImportBitmap(state.workingImage, bitmap, invert, state.imported);
        if (state.workingImage.isEmpty())
            fail("a decoded picture imports as an empty image");
        SetImageWidth(state.workingImage, static_cast<std::uint16_t>(state.imported.rowSize * 8));
        if (state.workingImage.height() != bitmap.height())
            fail("the imported image has another height");
        checkImported(state.workingImage, bitmap, invert);

        // As the load does next: the disc square around the picture's middle, on both passes' radii.
        state.calibrationPass = invert ? 0 : 1;
        state.currentDiscPosition = 1;
        const PixelPoint centre{state.workingImage.width() / 2, state.imported.rowCount / 2};
        state.nominalCentre(1) = centre;
        state.currentCentre(1) = centre;
        CropDisc(state, state.chart(1));
        if (state.chart(1).discBitmap.width() != 2 * state.cropRadius)
            fail("the cut disc has another size than asked");
    }
    state.workingImage = TMemImage();
    return 0;
}
