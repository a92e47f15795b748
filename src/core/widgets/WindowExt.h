#pragma once

#include <cstdint>

class QWidget;

// The widths of a window's frame around its content, in pixels, from the window
// system's frame geometry: 0 for nil, for a widget that is no window, and where the
// platform draws no frame (or does not tell, as before the window is shown).
namespace WindowExt {

int32_t TopBorder(const QWidget* window);
int32_t RightBorder(const QWidget* window);
int32_t BottomBorder(const QWidget* window);

} // namespace WindowExt
