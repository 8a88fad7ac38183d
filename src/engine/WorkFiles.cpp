#include "engine/WorkFiles.h"

MonoBitmap TemplateBitmap(std::string_view name) {
    // Blank paper: every bit is palette index 1 (white), so an inverting import gives an image without marks.
    if (name == "EMPTY") {
        MonoBitmap bitmap(1445, 1461, true);
        bitmap.setDotsPerInch(300);
        return bitmap;
    }
    if (name == "DISQUETIS0") {
        MonoBitmap bitmap(1024, 1024, true);
        bitmap.setDotsPerInch(300);
        return bitmap;
    }
    return {};
}

std::uintmax_t HeldWorkFiles::fileSize(const MonoBitmap& bitmap) {
    // 14-byte file header, 40-byte info header and two palette entries before the rows, as encodeBmp writes.
    constexpr std::uintmax_t kHeaders = 14 + 40 + 2 * 4;
    return bitmap.isEmpty() ? 0 : kHeaders + bitmap.storedRows().size();
}

const MonoBitmap* HeldWorkFiles::find(const std::filesystem::path& file) const {
    if (!discSnapshot.isEmpty() && file == discSnapshotFile) {
        return &discSnapshot;
    }
    if (!scan.isEmpty() && file == scanFile) {
        return &scan;
    }
    return nullptr;
}

MonoBitmap copyBitmap(const MonoBitmap& bitmap) {
    if (bitmap.isEmpty()) {
        return {};
    }
    const std::span<const std::uint8_t> rows = bitmap.storedRows();
    MonoBitmap copy = MonoBitmap::fromStoredRows(bitmap.width(), bitmap.height(),
                                                 std::vector<std::uint8_t>(rows.begin(), rows.end()));
    copy.setPalette(bitmap.paletteColour(0), bitmap.paletteColour(1));
    copy.setPixelsPerMetre(bitmap.pixelsPerMetre());
    return copy;
}
