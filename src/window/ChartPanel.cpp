/*
 * Ties the strip chart and the g-g plot to the window's sessions and preferences, keeps the
 * strip's time cursor centred during playback, and animates the panel open and shut.
 * DiscloseAddlInfoAction turns a click into a list of ResizeEntry steps from DisclosurePlan. The
 * window's animation timer then calls AnimationTimerAction once per step until the list is empty.
 * The views' callbacks reach back into the panel only while the window is open, and each such call
 * goes through QtBoundary::Run.
 */
#include "window/ChartPanel.h"

#include "app/AppProxy.h"
#include "charts/G_GCircleCanvas.h"
#include "charts/StripCanvas.h"
#include "core/IntegerMath.h"
#include "platform/QtBoundary.h"
#include "window/DisclosurePlan.h"
#include "window/DisclosureTriangle.h"
#include "window/DisplayWindow.h"
#include "window/MapAreaLayout.h"
#include "window/ScreenGeometry.h"
#include "window/SessionSet.h"
#include "window/SessionTable.h"

#include <QTimer>

#include <array>

namespace {

// Only the height changes; a negative delta shrinks the view.
void growBy(QWidget* view, int32_t delta) {
    view->resize(view->width(), view->height() + delta);
}

} // namespace

ChartPanel::ChartPanel(DisplayWindow& window, const SessionSet& sessions, MapAreaLayout& mapArea)
    : mWindow(window), mSessions(sessions), mMapArea(mapArea) {
    BindViews();
}

void ChartPanel::BindViews() {
    StripCanvas* strip = mWindow.StripCanvas1();
    G_GCircleCanvas* circle = mWindow.GCircleCanvas1();
    strip->SetSessions(&mSessions);
    strip->SetShowsTimeCursor(true);
    circle->SetSessions(&mSessions);
    // The views ask while painting: a closed window answers as nobody would.
    const auto ultimateHeight = [this] {
        int32_t height = 0;
        if (!mWindow.IsClosed()) {
            QtBoundary::Run([&] { height = UltimateHeight(); });
        }
        return height;
    };
    strip->owner().GetUltimateHeight = ultimateHeight;
    circle->owner().GetUltimateHeight = ultimateHeight;
    // The names are read as top, middle, bottom, the same order as the setters' positions below.
    strip->owner().GetStripNames = [] {
        QStringList names;
        QtBoundary::Run([&] {
            PrefsStore& prefs = AppProxy::instance()->Prefs();
            names = {prefs.GetStripTop(), prefs.GetStripMid(), prefs.GetStripBot()};
        });
        return names;
    };
    connect(strip, &StripCanvas::StripChosen, this, QtBoundary::Slot([](int position, const QString& name) {
                // position picks the setter: 0 top, 1 middle, 2 bottom; at() throws
                // std::out_of_range for any other value.
                const std::array<void (PrefsStore::*)(const QString&), 3> setters{
                    &PrefsStore::SetStripTop, &PrefsStore::SetStripMid, &PrefsStore::SetStripBot};
                (AppProxy::instance()->Prefs().*setters.at(position))(name);
            }));
    // The width argument is not used: the clip depends only on the height the plot is given.
    circle->events().ClipPict = [this](const QImage& full, int, int height) {
        std::optional<QImage> clip;
        if (!mWindow.IsClosed()) {
            QtBoundary::Run([&] { clip = PlotClip(full, height); });
        }
        return clip;
    };
}

// The open panel is as tall as the g-g plot is wide; DiscloseAddlInfoAction aims at the same
// width.
int32_t ChartPanel::UltimateHeight() const {
    return mWindow.GCircleCanvas1()->width();
}

std::optional<QImage> ChartPanel::PlotClip(const QImage& full, int32_t height) {
    // A height of 0 counts as one row. Example: with a 225 by 225 picture, a height of 100 returns
    // the top-left part 225 wide and 100 tall, while a height of 225 returns nullopt and the whole
    // picture shows. Sizes are compared in device-independent pixels.
    const int32_t rows = height == 0 ? 1 : height;
    const QSize fullSize = full.deviceIndependentSize().toSize();
    if (rows == fullSize.height()) {
        return std::nullopt;
    }
    return SessionTable::TopLeftPart(full, fullSize.width(), rows);
}

// Each chart's cache is cleared before its immediate refresh, so the refresh does not reuse the
// previous picture.
void ChartPanel::RedrawCharts() {
    mWindow.StripCanvas1()->ClearCache();
    mWindow.StripCanvas1()->RefreshNow();
    mWindow.GCircleCanvas1()->ClearCache();
    mWindow.GCircleCanvas1()->RefreshNow(true);
}

// Each view keeps its width and is left one pixel tall; DiscloseAddlInfoAction later sizes them
// from what the map area leaves open.
void ChartPanel::Collapse() {
    mWindow.StripCanvas1()->resize(mWindow.StripCanvas1()->width(), 1);
    mWindow.GCircleCanvas1()->resize(mWindow.GCircleCanvas1()->width(), 1);
}

void ChartPanel::FollowPlayback(double time) {
    if (mWindow.GCircleCanvas1()->isVisible()) {
        mWindow.GCircleCanvas1()->RefreshNow(true);
    }
    StripCanvas* strip = mWindow.StripCanvas1();
    if (!strip->isVisible()) {
        return;
    }
    // Keep the time cursor in the middle of the chart; a playback range of no length has no cursor place.
    const double endTime = mSessions.EndTime();
    // Example: with horizontal scale 2, width 577, time 30 and end time 120, x = round(2 * 576 *
    // 30 / 120) = 288, which equals the middle trunc(577 / 2) = 288, so the chart only repaints.
    // At time 60, x = 576 and the offset becomes 288 - 576 = -288.
    const int32_t x =
        endTime > 0.0 ? IntegerMath::IRound(strip->GetCurrentHScale() * (strip->width() - 1) * time / endTime)
                      : 0;
    const int32_t middle = IntegerMath::ITrunc(strip->width() / 2.0);
    if (x != middle) {
        strip->SetCurrentHOffset(middle - x);
    } else {
        strip->RefreshNow();
    }
}

void ChartPanel::DiscloseAddlInfoAction(bool maximized) {
    // Stopping the timer drops any steps left from an earlier click; the new plan starts from
    // wherever the map area now stands.
    mWindow.AnimationTimer()->stop();
    QWidget* circle = mWindow.GCircleCanvas1();
    QWidget* strip = mWindow.StripCanvas1();
    QWidget* mapArea = mWindow.MapArea();
    const bool opening = mWindow.DiscloseAddlInfo()->isChecked();
    const int32_t panelTop = circle->y();
    DisclosurePlan::Input input;
    // Opening moves the map area's top down by the plot's width; closing moves it back up to the
    // panel's top.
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
    input.windowContent = mWindow.ContentRect();
    input.bottomBorder = ScreenGeometry::current().BottomBorder(mWindow);
    input.maximized = maximized;
    input.availableAreas = ScreenGeometry::current().AvailableAreas();
    mResizeEntries = DisclosurePlan::Make(input);
    // A single step, as for a maximized window, is applied at once. Otherwise the steps are spread
    // over about 50 ms: ten steps give a 5 ms interval.
    if (mResizeEntries.size() == 1) {
        AnimationTimerAction();
    } else {
        mWindow.AnimationTimer()->setInterval(50 / static_cast<int>(mResizeEntries.size()));
        mWindow.AnimationTimer()->start();
    }
}

void ChartPanel::AnimationTimerAction() {
    if (mResizeEntries.empty()) {
        return;
    }
    // Steps are taken from the front, in plan order.
    const ResizeEntry step = mResizeEntries.front();
    mResizeEntries.erase(mResizeEntries.begin());
    QWidget* circle = mWindow.GCircleCanvas1();
    QWidget* strip = mWindow.StripCanvas1();
    QWidget* mapArea = mWindow.MapArea();
    // While closing, delta is negative and the views shrink before the map area rises. While
    // opening, it is positive and they grow only after the map area has moved down.
    const int32_t delta = step.newTop - mapArea->y();
    if (delta < 0) {
        growBy(circle, delta);
        growBy(strip, delta);
    }
    const int32_t oldHeight = mapArea->height();
    mapArea->move(mapArea->x(), step.newTop);
    // When the window keeps its height, the map area takes the step's height directly. Otherwise
    // the bottom lock is released for the window resize and then put back as it was, so the resize
    // does not carry the map area's bottom with it.
    if (step.newWindowHeight == mWindow.ContentHeight()) {
        mapArea->resize(mapArea->width(), step.newHeight);
    } else {
        const bool lockBottom = mWindow.LockBottom(mapArea);
        mWindow.SetLockBottom(mapArea, false);
        mWindow.SetContentHeight(step.newWindowHeight);
        mWindow.SetLockBottom(mapArea, lockBottom);
    }
    // The maps are laid out again only when the map area's height actually changed.
    if (mapArea->height() != oldHeight) {
        mMapArea.ResizeMaps();
    }
    if (delta > 0) {
        growBy(circle, delta);
        growBy(strip, delta);
        // A view is shown only once it has rows, so views grown from zero appear on the first step
        // that gives them height.
        for (QWidget* view : {circle, strip}) {
            if (view->height() > 0) {
                view->show();
            }
        }
    }
    // After the last step, a map area back at the strip's top means the panel closed, so both
    // views are hidden.
    if (mResizeEntries.empty()) {
        mWindow.AnimationTimer()->stop();
        if (mapArea->y() == strip->y()) {
            strip->hide();
            circle->hide();
        }
    }
}
