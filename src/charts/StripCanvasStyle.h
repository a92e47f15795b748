#pragma once

#include <QApplication>
#include <QFont>
#include <QRgb>

// What the strip chart's drawing and its controls share.
namespace StripCanvasStyle {

// The height of the bar under the strips: zoom icons, zoom slider, scroll bar.
inline constexpr int kBarHeight = 16;
inline constexpr QRgb kBlack = 0x000000;

// The labels' and the chooser's font: the application's, 10 pixels high.
inline QFont labelFont() {
    QFont font = QApplication::font();
    font.setPixelSize(10);
    return font;
}

// An owner's slot's answer, or the empty answer when the slot is not set.
template <class Answer, class Slot, class... Args> Answer ask(const Slot& slot, Args... args) {
    return slot ? slot(args...) : Answer{};
}

} // namespace StripCanvasStyle
