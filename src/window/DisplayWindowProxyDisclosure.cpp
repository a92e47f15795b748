/*
 * Animates opening and closing the panel that holds the circle and strip charts above the map
 * area. DiscloseAddlInfoAction builds a queue of resize steps with DisclosurePlan from the current
 * geometry. It then applies a single step at once, or starts the window's animation timer, whose
 * ticks call AnimationTimerAction to take and apply one step each. The queue mResizeEntries is the
 * state the two methods share, and a new click stops the timer and replaces the queue. Each step
 * moves the map area's top, and the charts grow or shrink by the same amount.
 */
#include "window/DisplayWindowProxy.h"

#include "charts/G_GCircleCanvas.h"
#include "charts/StripCanvas.h"
#include "window/DisclosurePlan.h"
#include "window/DisclosureTriangle.h"
#include "window/DisplayWindow.h"
#include "window/ScreenGeometry.h"

#include <QTimer>

namespace {

// Only the height changes and the width is kept; a negative delta shrinks the view.
void growBy(QWidget* view, int32_t delta) {
    view->resize(view->width(), view->height() + delta);
}

} // namespace

// The fractions differ by whether the window is maximized; DisclosurePlan does the planning.
std::vector<double> DisplayWindowProxy::kResizeAnimationSteps() const {
    return DisclosurePlan::Fractions(mMaximized);
}

void DisplayWindowProxy::DiscloseAddlInfoAction() {
    DisplayWindow& w = window();
    // The timer is stopped first, so a half-run animation cannot apply old steps after the queue
    // is replaced below.
    w.AnimationTimer()->stop();
    QWidget* circle = w.GCircleCanvas1();
    QWidget* strip = w.StripCanvas1();
    QWidget* mapArea = w.MapArea();
    const bool opening = w.DiscloseAddlInfo()->isChecked();
    const int32_t panelTop = circle->y();
    DisclosurePlan::Input input;
    // Opening moves the map area's top down by the circle's width, so the panel ends as tall as
    // the circle is wide; closing moves it back to the panel's top.
    input.targetTop = opening ? panelTop + circle->width() : panelTop;
    if (opening) {
        // The steps grow the views by what is left of the move; whatever the map area has already left open
        // (a closing cut short) is theirs from the start, so the opened views fill the panel.
        const int32_t uncovered = std::max(0, mapArea->y() - panelTop);
        strip->resize(strip->width(), uncovered);
        circle->resize(circle->width(), uncovered);
    }
    input.mapAreaTop = mapArea->y();
    input.mapAreaHeight = mapArea->height();
    input.windowContent = w.ContentRect();
    input.bottomBorder = ScreenGeometry::current().BottomBorder(w);
    input.maximized = mMaximized;
    input.availableAreas = ScreenGeometry::current().AvailableAreas();
    mResizeEntries = DisclosurePlan::Make(input);
    // A plan of one step needs no animation and is applied now.
    if (mResizeEntries.size() == 1) {
        AnimationTimerAction();
    } else {
        // A 50 ms budget is shared across the steps, so 5 steps tick every 10 ms; with integer
        // division, more than 50 steps give an interval of 0.
        w.AnimationTimer()->setInterval(50 / static_cast<int>(mResizeEntries.size()));
        w.AnimationTimer()->start();
    }
}

void DisplayWindowProxy::AnimationTimerAction() {
    // A tick that arrives after the queue ran out does nothing.
    if (mResizeEntries.empty()) {
        return;
    }
    DisplayWindow& w = window();
    const ResizeEntry step = mResizeEntries.front();
    mResizeEntries.erase(mResizeEntries.begin());
    QWidget* circle = w.GCircleCanvas1();
    QWidget* strip = w.StripCanvas1();
    QWidget* mapArea = w.MapArea();
    // A positive delta means the map area moves down (opening) and a negative one means it moves
    // up (closing).
    const int32_t delta = step.newTop - mapArea->y();
    // On closing, the charts shrink before the map area rises. On opening, they grow only after it
    // has dropped, so they stay within the space above it.
    if (delta < 0) {
        growBy(circle, delta);
        growBy(strip, delta);
    }
    const int32_t oldHeight = mapArea->height();
    mapArea->move(mapArea->x(), step.newTop);
    // A step that keeps the window height only resizes the map area. Otherwise the window content
    // height changes, with the map area's bottom lock lifted during the change and then restored
    // to its old value.
    if (step.newWindowHeight == w.ContentHeight()) {
        mapArea->resize(mapArea->width(), step.newHeight);
    } else {
        const bool lockBottom = w.LockBottom(mapArea);
        w.SetLockBottom(mapArea, false);
        w.SetContentHeight(step.newWindowHeight);
        w.SetLockBottom(mapArea, lockBottom);
    }
    // The maps are retiled only when the map area's height really changed.
    if (mapArea->height() != oldHeight) {
        ResizeMaps();
    }
    if (delta > 0) {
        growBy(circle, delta);
        growBy(strip, delta);
        for (QWidget* view : {circle, strip}) {
            // A view is shown once it has some height; a view still at zero height is left as it
            // was.
            if (view->height() > 0) {
                view->show();
            }
        }
    }
    if (mResizeEntries.empty()) {
        w.AnimationTimer()->stop();
        // When the last step leaves the map area at the strip's top, the panel is closed, so both
        // charts are hidden.
        if (mapArea->y() == strip->y()) {
            strip->hide();
            circle->hide();
        }
    }
}
