#pragma once

#include <QRect>

#include <cstdint>
#include <vector>

class QWidget;

// The widths of a window's frame around its content, in pixels, from the window
// system's frame geometry: 0 for nil, for a widget that is no window, and where the
// platform draws no frame (or does not tell, as before the window is shown).
namespace WindowExt {

int32_t TopBorder(const QWidget* window);
int32_t RightBorder(const QWidget* window);
int32_t BottomBorder(const QWidget* window);

// Moves a shown window, and shrinks it where it must (never below its minimum size), so that its frame lies
// within the area that holds the frame's centre, or the first area when none does. A maximized or full-screen
// window, a hidden one and an empty list of areas are left alone.
void FitIntoArea(QWidget* window, const std::vector<QRect>& areas);

// Makes window (a dialog, or a window run modally) an application-modal window, transient for its parent,
// with the frame every modal window has: a title, a close button only where the window handles closing, and
// no minimise or maximise button, at its present, fixed size. Qt gives the window manager the buttons as
// Motif hints and the parent as WM_TRANSIENT_FOR; the fixed size also takes maximising away where the window
// manager ignores the Motif buttons (openbox keeps drawing them, but allows no maximise of a window that
// cannot be resized).
void MakeModalWindow(QWidget* window, bool closeButton);

} // namespace WindowExt
