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
