#include "core/widgets/WindowExt.h"

#include <QWidget>

#include <algorithm>

namespace {

template <typename Width> int32_t border(const QWidget* window, Width width) {
    if (!window || !window->isWindow()) {
        return 0;
    }
    return std::max(0, width(window->frameGeometry(), window->geometry()));
}

} // namespace

namespace WindowExt {

int32_t TopBorder(const QWidget* window) {
    return border(window, [](const QRect& frame, const QRect& content) { return content.top() - frame.top(); });
}

int32_t RightBorder(const QWidget* window) {
    return border(window, [](const QRect& frame, const QRect& content) { return frame.right() - content.right(); });
}

int32_t BottomBorder(const QWidget* window) {
    return border(window, [](const QRect& frame, const QRect& content) { return frame.bottom() - content.bottom(); });
}

} // namespace WindowExt
