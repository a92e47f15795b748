/*
 * Turns the disclosure input into one ResizeEntry per easing fraction. Each entry gives the map
 * area's top, its height and the window content height after that step, all computed from the
 * state at the click.
 */
#include "window/DisclosurePlan.h"

#include "core/IntegerMath.h"

std::vector<double> DisclosurePlan::Fractions(bool maximized) {
    if (maximized) {
        return {1.0};
    }
    // Small steps at both ends and larger ones in the middle; the final 1.0 lands exactly on the
    // target.
    return {0.04, 0.1, 0.2, 0.3, 0.5, 0.7, 0.8, 0.9, 0.96, 1.0};
}

int32_t DisclosurePlan::AvailableBottom(const QRect& content, const std::vector<QRect>& areas) {
    for (const QRect& area : areas) {
        const bool holds = content.top() >= area.top() && content.left() >= area.left() &&
                           content.top() + content.height() <= area.top() + area.height() &&
                           content.left() + content.width() <= area.left() + area.width();
        if (holds) {
            return area.top() + area.height();
        }
    }
    // 0 means no screen holds the whole content, and Make then keeps the window's height.
    return 0;
}

std::vector<ResizeEntry> DisclosurePlan::Make(const Input& input) {
    const int32_t distance = input.targetTop - input.mapAreaTop;
    const int32_t bottom = AvailableBottom(input.windowContent, input.availableAreas);
    const int32_t windowTop = input.windowContent.top();
    const int32_t windowHeight = input.windowContent.height();
    std::vector<ResizeEntry> plan;
    for (const double fraction : Fractions(input.maximized)) {
        // Each value is truncated from the whole sum, not from the product alone.
        ResizeEntry entry;
        entry.newTop = IntegerMath::ITrunc(input.mapAreaTop + distance * fraction);
        if (bottom != 0) {
            entry.newHeight = input.mapAreaHeight;
            // Example: window top 100, height 500, distance 225, bottom border 8, screen bottom
            // 800, fraction 1.0. The window would be 725 tall, and 100 + 725 + 8 = 833 is 33 past
            // 800, so the window becomes 692 and the map area loses 33 rows.
            entry.newWindowHeight = IntegerMath::ITrunc(windowHeight + distance * fraction);
            int32_t excess = 0;
            if (input.maximized) {
                // A maximized window gets no growth at all: the whole change comes out of the map
                // area.
                excess = entry.newWindowHeight - windowHeight;
            } else if (windowTop + entry.newWindowHeight + input.bottomBorder > bottom) {
                excess = windowTop + entry.newWindowHeight + input.bottomBorder - bottom;
            }
            entry.newHeight -= excess;
            entry.newWindowHeight -= excess;
        } else {
            // With no screen holding the window, the map area alone takes up the move.
            entry.newHeight = IntegerMath::ITrunc(input.mapAreaHeight - distance * fraction);
            entry.newWindowHeight = windowHeight;
        }
        plan.push_back(entry);
    }
    return plan;
}
