#pragma once

#include "window/ResizeEntry.h"

#include <QRect>

#include <vector>

// The steps of the chart panel's opening or closing, all worked out at the click from the state then: the map
// area slides to its target top along an easing table, and the window grows or shrinks by as much as its
// screen allows (a maximized window, or one that no screen holds whole, keeps its height and the map area
// gives up or takes back the space).
class DisclosurePlan {
public:
    struct Input {
        int32_t mapAreaTop = 0;
        int32_t mapAreaHeight = 0;
        int32_t targetTop = 0;
        QRect windowContent; // the window's content rectangle on the screen
        int32_t bottomBorder = 0;
        bool maximized = false;
        std::vector<QRect> availableAreas;
    };

    // The share of the whole move reached after each step: ten eased steps, or one for a maximized window.
    static std::vector<double> Fractions(bool maximized);
    // The bottom of the available area of the first screen holding the whole content rectangle; 0 when none
    // does.
    static int32_t AvailableBottom(const QRect& content, const std::vector<QRect>& areas);
    static std::vector<ResizeEntry> Make(const Input& input);
};
