#pragma once

#include <algorithm>

// The page buttons of the preview: ten back, one back, one on, ten on.
namespace previewpages {

inline int tenBack(int page) {
    return page <= 10 ? 1 : page - 10;
}
inline int back(int page) {
    return std::max(1, page - 1);
}
inline int on(int page, int count) {
    return std::min(count, page + 1);
}
inline int tenOn(int page, int count) {
    return std::min(count, page + 10);
}
// Back buttons work from page 2, forward buttons before the last page.
inline bool backEnabled(int page) {
    return page > 1;
}
inline bool onEnabled(int page, int count) {
    return page < count;
}

} // namespace previewpages
