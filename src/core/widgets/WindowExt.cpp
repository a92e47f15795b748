/*
 * Reads a window's frame widths from the difference between its frame geometry and its content
 * geometry, and sets up or places top-level windows. The three border functions hand border one
 * lambda each, measuring one side. MakeModalWindow sets the flags first, then the modality, then
 * fixes the size. FitIntoArea first shrinks the content to fit the chosen area and then clamps the
 * frame's position.
 */
#include "core/widgets/WindowExt.h"

#include <QWidget>

#include <algorithm>

namespace {

template <typename Width> int32_t border(const QWidget* window, Width width) {
    if (!window || !window->isWindow()) {
        return 0;
    }
    // A negative difference counts as no frame.
    return std::max(0, width(window->frameGeometry(), window->geometry()));
}

} // namespace

namespace WindowExt {

int32_t TopBorder(const QWidget* window) {
    return border(window,
                  [](const QRect& frame, const QRect& content) { return content.top() - frame.top(); });
}

int32_t RightBorder(const QWidget* window) {
    return border(window,
                  [](const QRect& frame, const QRect& content) { return frame.right() - content.right(); });
}

int32_t BottomBorder(const QWidget* window) {
    return border(window,
                  [](const QRect& frame, const QRect& content) { return frame.bottom() - content.bottom(); });
}

void MakeModalWindow(QWidget* window, bool closeButton) {
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (closeButton) {
        flags |= Qt::WindowCloseButtonHint;
    }
    window->setWindowFlags(flags);
    window->setWindowModality(Qt::ApplicationModal);
    window->setFixedSize(window->size());
}

void FitIntoArea(QWidget* window, const std::vector<QRect>& areas) {
    if (!window || !window->isWindow() || !window->isVisible() || areas.empty() ||
        (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))) {
        return;
    }
    const QRect frame = window->frameGeometry();
    const auto holding = std::find_if(areas.begin(), areas.end(),
                                      [&frame](const QRect& area) { return area.contains(frame.center()); });
    const QRect area = holding != areas.end() ? *holding : areas.front();
    // The frame's size minus the content's size, e.g. 820x630 around 800x600 gives 20x30.
    const QSize chrome = frame.size() - window->size();
    // Example: a 1024x768 area, 20x30 chrome and a 1100x700 window give 1004x700; the minimum size
    // is applied last, so it wins over the area.
    const QSize size = window->size().boundedTo(area.size() - chrome).expandedTo(window->minimumSize());
    if (size != window->size()) {
        window->resize(size);
    }
    const QSize outer = size + chrome;
    // std::max keeps the upper bound at or above area.left(), so a frame wider than the area
    // starts at the area's left edge: area 0..1023, frame 1100 wide, left 50 gives 0.
    const int32_t left =
        std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() + 1 - outer.width()));
    const int32_t top =
        std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height()));
    if (left != frame.left() || top != frame.top()) {
        window->move(left, top); // a window's position is its frame's
    }
}

} // namespace WindowExt
