/*
 * Drives a playback time: every change goes through SetCurTime, which rounds to 0.05 s, clamps to
 * [StartTime, EndTime] and raises ValueChanged. The bar is laid out in squares of the control's
 * height h: play/pause at the left, step back and step forward at the right, the track between;
 * zoneAt, HitMarker and Paint share this geometry. The play timer ticks every millisecond, and
 * PerformAction steps only once the clock passes mNextPlayTime; the step timer repeats a held step
 * button through mStepAction.
 */
#include "charts/PlayController.h"

#include "charts/ChartGraphics.h"
#include "core/IntegerMath.h"
#include "platform/EventBoundary.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// One step of 0.05 s per 50 000 µs of clock, so playback runs at the clock's own speed.
constexpr double kStep = 0.05;
constexpr double kStepMicroseconds = 50000.0;
constexpr int kFirstRepeatMs = 1000;
constexpr int kFastestRepeatMs = 25;

// Nearest multiple of 0.05: 1.23 × 20 = 24.6 rounds to 25, giving 1.25; 1.22 gives 1.2.
double quantised(double t) {
    return std::round(t * 20) / 20;
}

// The shared pointer keeps the timer alive in every copy of the returned clock; it counts
// microseconds from its creation.
PlayController::Clock steadyClock() {
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    return [timer] { return timer->nsecsElapsed() / 1000.0; };
}

} // namespace

PlayController::PlayController(QWidget* parent, SliderThumbs thumbs, Clock clock)
    : DblBfrCanvas(parent), mThumbs(std::move(thumbs)), mClock(clock ? std::move(clock) : steadyClock()) {
    // The 1 ms interval only sets how often the due time is checked; the pace comes from
    // mNextPlayTime.
    mPlayTimer.setTimerType(Qt::PreciseTimer);
    mPlayTimer.setInterval(1);
    connect(&mPlayTimer, &QTimer::timeout, this, [this] { EventBoundary::Run([this] { PerformAction(); }); });
    mStepTimer.setInterval(kFirstRepeatMs);
    connect(&mStepTimer, &QTimer::timeout, this, [this] { EventBoundary::Run([this] { StepTimerTick(); }); });
}

void PlayController::raiseValueChanged() {
    if (mOwner.ValueChanged) {
        mOwner.ValueChanged();
    }
}

void PlayController::SetCurTime(double t) {
    // Rounding comes before clamping, so with bounds rounded by their setters the result stays on
    // the 0.05 grid.
    t = std::min(std::max(quantised(t), mStartTime), mEndTime);
    if (std::abs(t - mCurTime) <= 0.00005) {
        return;
    }
    mCurTime = t;
    raiseValueChanged();
    RefreshNow(true);
}

void PlayController::SetStartTime(double t) {
    // No threshold here: every call repaints, and ValueChanged is raised only when the position
    // had to be pushed up.
    mStartTime = quantised(t);
    mEndTime = std::max(mEndTime, mStartTime);
    if (mCurTime < mStartTime) {
        mCurTime = mStartTime;
        raiseValueChanged();
    }
    RefreshNow(true);
}

void PlayController::SetEndTime(double t) {
    mEndTime = quantised(t);
    mStartTime = std::min(mStartTime, mEndTime);
    if (mEndTime < mCurTime) {
        mCurTime = mEndTime;
        raiseValueChanged();
    }
    RefreshNow(true);
}

void PlayController::DoValueChanged() {
    raiseValueChanged();
}

void PlayController::NextValue() {
    HitStepForward();
}

void PlayController::PrevValue() {
    HitStepBackward();
}

void PlayController::StartPlaying() {
    if (mPlaying) {
        return;
    }
    // The first step is due 50 ms after the start, not at once.
    mNextPlayTime = mClock() + kStepMicroseconds;
    mPlaying = true;
    mPlayTimer.start();
    RefreshRectNow(0, 0, width(), height(), true);
}

void PlayController::StopPlaying() {
    if (!mPlaying) {
        return;
    }
    mPlayTimer.stop();
    mPlaying = false;
    mNextPlayTime = 0;
    // The whole bar: the step symbols are drawn greyed while playing and must turn black again.
    RefreshRectNow(0, 0, width(), height(), true);
}

void PlayController::PerformAction() {
    // Example: started at clock 0, the first step is due at 50 000; a tick at 50 300 steps and
    // sets the next due time to 100 000. After a stall until 200 000, the next ticks step for the
    // due times 100 000, 150 000 and 200 000, then wait for 250 000.
    if (!mPlaying || mClock() < mNextPlayTime) {
        return;
    }
    // The schedule advances from the previous due time, so after a stall the ticks catch up one step each.
    mNextPlayTime += kStepMicroseconds;
    SetCurTime(std::min(mEndTime, mCurTime + kStep));
    // The last step lands exactly on the end, through the min above, so playback stops there;
    // started at the end, it stops on the first due tick without a change.
    if (mCurTime >= mEndTime) {
        StopPlaying();
    }
}

void PlayController::StepTimerTick() {
    if (mStepAction) {
        mStepAction();
    }
}

void PlayController::step(double delta) {
    // A step button does nothing while playing. The first repeat comes after 1000 ms; each
    // repeated step halves the interval to 500, 250, 125, 62, 31, then stays at 25. A step while
    // the timer is idle leaves the interval as it is.
    if (mPlaying) {
        return;
    }
    SetCurTime(mCurTime + delta);
    if (mStepTimer.isActive()) {
        mStepTimer.setInterval(IntegerMath::IMax(mStepTimer.interval() / 2, kFastestRepeatMs));
    }
}

void PlayController::HitStepForward() {
    step(kStep);
}

void PlayController::HitStepBackward() {
    step(-kStep);
}

void PlayController::HitPlayPause() {
    if (mPlaying) {
        StopPlaying();
    } else {
        StartPlaying();
    }
}

void PlayController::HitMarker(int x, int) {
    // Same geometry as the painted track: with h 20 and width 300, s is 8 and the track runs from
    // 28 to 252, so x 140 gives the middle of the range and x left of 28 gives the start.
    const int h = height();
    const int s = (h - 4) / 2;
    const int left = h + s;
    const int right = width() - 2 * h - s;
    if (x < left) {
        SetCurTime(mStartTime);
    } else if (x > right || right <= left) {
        // A bar too narrow for a track maps every other position to the end.
        SetCurTime(mEndTime);
    } else {
        SetCurTime(mStartTime + (x - left) * (mEndTime - mStartTime) / (right - left));
    }
}

PlayController::Part PlayController::zoneAt(int x) const {
    // StepForward is tested before StepBack because the StepBack test also holds in the rightmost
    // square. With h 20 and width 300: x up to 20, or below 0, is play/pause, 260 to 279 step
    // back, 280 and up step forward.
    const int w = width();
    const int h = height();
    if (x <= h) {
        return PlayPause;
    }
    if (x >= w - h) {
        return StepForward;
    }
    if (x >= w - 2 * h) {
        return StepBack;
    }
    return Track;
}

void PlayController::startStepRepeat(Part part) {
    mStepAction = part == StepForward ? std::function<void()>([this] { HitStepForward(); })
                                      : std::function<void()>([this] { HitStepBackward(); });
    // Every new hold starts slow again, whatever interval the last one reached.
    mStepTimer.setInterval(kFirstRepeatMs);
    mStepTimer.start();
}

bool PlayController::MouseDown(int x, int y) {
    const Part part = zoneAt(x);
    // Play/pause acts only at release, in MouseUp; the track sets the time at the press.
    mInPart = mStartPart = part;
    if (part == StepForward || part == StepBack) {
        // The first step comes at the press, before the repeat runs, so it does not shorten the period.
        part == StepForward ? HitStepForward() : HitStepBackward();
        startStepRepeat(part);
    } else if (part == Track) {
        HitMarker(x, y);
    }
    RefreshNow(true);
    return true;
}

void PlayController::dragOntoStepButton(Part part) {
    // Re-entering the button already held changes nothing. Moving from one step button onto the
    // other reverses the repeat: one step the new way, then a fresh 1000 ms wait. A press begun on
    // another part only loses its highlight.
    if (mInPart == part) {
        return;
    }
    mStepTimer.stop();
    if (mStartPart == StepBack || mStartPart == StepForward) {
        mInPart = part;
        part == StepForward ? HitStepForward() : HitStepBackward();
        startStepRepeat(part);
    } else {
        mInPart = None;
    }
    RefreshNow(true);
}

void PlayController::MouseDrag(int x, int y) {
    // Outside the bar only a track press keeps following the pointer, so dragging above or below
    // the bar still moves the time; any other press loses its highlight and its step repeat.
    if (!inside(x, y) && mStartPart != Track) {
        if (mInPart != None) {
            if (mInPart == StepBack || mInPart == StepForward) {
                mStepTimer.stop();
            }
            mInPart = None;
            RefreshNow(true);
        }
        return;
    }
    // zoneAt puts x left of the bar in play/pause and x right of it in step forward, so a track
    // press dragged past either end drops its highlight and leaves the time where it was.
    switch (const Part part = zoneAt(x)) {
    case PlayPause:
        if (mInPart != PlayPause) {
            mStepTimer.stop();
            mInPart = mStartPart == PlayPause ? PlayPause : None;
            RefreshNow(true);
        }
        break;
    case StepForward:
    case StepBack:
        dragOntoStepButton(part);
        break;
    default:
        if (mInPart == Track) {
            HitMarker(x, y);
            break;
        }
        mStepTimer.stop();
        if (mStartPart == Track) {
            mInPart = Track;
            HitMarker(x, y);
        } else {
            mInPart = None;
        }
        RefreshNow(true);
        break;
    }
}

void PlayController::MouseUp(int x, int y) {
    mStepTimer.stop();
    // Play/pause toggles only when the press began on it and ends inside its square; a track press
    // sets the time once more at release, from any x left of the step buttons.
    if (inside(x, y) || mStartPart == Track) {
        if (x <= height()) {
            if (mStartPart == PlayPause) {
                HitPlayPause();
            }
        } else if (x < width() - 2 * height() && mStartPart == Track) {
            HitMarker(x, y);
        }
    }
    mInPart = mStartPart = None;
    RefreshNow(true);
}

void PlayController::Paint(QPainter& g) {
    using namespace ChartGraphics;
    const int w = width();
    const int h = height();
    const bool enabled = isEnabled();
    SetColor(g, 0xE0E0E0);
    FillRect(g, 0, 0, w, h);

    SetColor(g, 0xFFFFFF);
    // The part under a held press is lit white.
    if (mInPart == PlayPause) {
        FillRect(g, 0, 0, h, h);
    } else if (mInPart == StepBack) {
        FillRect(g, w - 2 * h + 1, 0, h, h);
    } else if (mInPart == StepForward) {
        FillRect(g, w - h, 0, h, h);
    }

    SetColor(g, 0x606060);
    DrawRect(g, 0, 0, h, h);
    DrawRect(g, h - 1, 0, w - 3 * h + 3, h);
    DrawRect(g, w - 2 * h + 1, 0, h, h);
    DrawRect(g, w - h, 0, h, h);

    SetColor(g, enabled ? 0x000000 : 0x404040);
    if (mPlaying) {
        FillRect(g, 3, 3, h / 4, h - 6);
        FillRect(g, (h - 3) - h / 4, 3, h / 4, h - 6);
    } else {
        FillPolygon(g, {{3, 3}, {h - 3, h / 2}, {3, h - 3}});
    }

    // The step symbols are greyed while playing, since step ignores them then.
    SetColor(g, !enabled ? 0x808080 : mPlaying ? 0xA0A0A0 : 0x000000);
    FillRect(g, w - h + 3, 3, 2, h - 6);
    FillPolygon(g, {{w - h + 7, 3}, {w - 3, h / 2}, {w - h + 7, h - 3}});
    FillRect(g, w - h - 5, 3, 2, h - 6);
    FillPolygon(g, {{w - h - 7, 3}, {w - 2 * h + 3, h / 2}, {w - h - 7, h - 3}});

    // Same track as HitMarker: h 20 and width 300 give a track starting at 28, 224 wide, ending at
    // 252.
    const int trackLeft = h + (h - 4) / 2;
    const int trackWidth = w - 4 * h + 4;
    SetColor(g, 0x808080);
    FillRoundRect(g, trackLeft, h / 2 - 2, trackWidth, 4, 3, 3);
    SetColor(g, enabled ? 0x000000 : 0x404040);
    DrawRoundRect(g, trackLeft, h / 2 - 2, trackWidth, 4, 3, 3);

    // An empty range has no position to show and would divide by zero, so no thumb is drawn.
    if (mStartTime < mEndTime) {
        const int offset = IntegerMath::IRound((mCurTime - mStartTime) * trackWidth / (mEndTime - mStartTime));
        const int tw = mThumbs.Width(enabled);
        const int th = mThumbs.Height(enabled);
        mThumbs.Draw(g, enabled, trackLeft + offset - (tw + 1) / 2, (h - th + 1) / 2);
    }
}

void PlayController::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        RefreshNow(true);
    }
    DblBfrCanvas::changeEvent(event);
}
