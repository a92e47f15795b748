/*
 * Keeps a double value inside [Minimum, Maximum] and maps the pointer's x onto it. Each setter
 * clamps first, then drops moves of 0.00005 or less through moved; a real change raises
 * ValueChanged before RefreshNow(true). MouseDown, MouseDrag and MouseUp all go through HitMarker,
 * which turns x into a value with half the thumb's width as a margin at each end, while Paint
 * places the thumb from the same range. mStartPart and mInPart follow one press from MouseDown to
 * MouseUp.
 */
#include "charts/MiniSlider.h"

#include "charts/ChartGraphics.h"
#include "core/IntegerMath.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

namespace {

// Changes this small are taken as no change: repeated assignments of one value neither notify nor repaint.
constexpr double kThreshold = 0.00005;

// Strictly greater: a difference of exactly 0.00005 counts as no move.
bool moved(double a, double b) {
    return std::abs(a - b) > kThreshold;
}

} // namespace

MiniSlider::MiniSlider(QWidget* parent, SliderThumbs thumbs) : DblBfrCanvas(parent), mThumbs(std::move(thumbs)) {}

void MiniSlider::raiseValueChanged() {
    if (mOwner.ValueChanged) {
        mOwner.ValueChanged();
    }
}

// The value is raised only when it falls below the new minimum; pushing the maximum up alone
// raises nothing.
void MiniSlider::SetMinimum(double x) {
    if (!moved(x, mMinValue)) {
        return;
    }
    mMinValue = x;
    if (x > mMaxValue) {
        mMaxValue = x;
    }
    if (mCurValue < mMinValue) {
        mCurValue = mMinValue;
        raiseValueChanged();
    }
    RefreshNow(true);
}

void MiniSlider::SetMaximum(double x) {
    // Raising x to the minimum first keeps minimum ≤ maximum: SetMaximum(3) with minimum 5 stores
    // 5.
    x = std::max(x, mMinValue);
    if (!moved(x, mMaxValue)) {
        return;
    }
    mMaxValue = x;
    if (x < mCurValue) {
        mCurValue = x;
        raiseValueChanged();
    }
    RefreshNow(true);
}

void MiniSlider::SetValue(double x) {
    // Clamping comes before the threshold test: with range 0..10 and value 10, SetValue(12)
    // becomes 10 and does nothing.
    x = std::min(std::max(x, mMinValue), mMaxValue);
    if (!moved(x, mCurValue)) {
        return;
    }
    mCurValue = x;
    raiseValueChanged();
    RefreshNow(true);
}

void MiniSlider::DoValueChanged() {
    raiseValueChanged();
}

void MiniSlider::HitMarker(int x, int) {
    // Example: width 100, thumb width 10, half 5: x 55 gives min + 50 × (max − min) / 90, so 5 on
    // a 0..9 range; x below 5 or above 95 pins the value to an end.
    const int half = mThumbs.Width() / 2;
    const int w = width();
    if (x < half) {
        SetValue(mMinValue);
    } else if (x > w - half) {
        SetValue(mMaxValue);
    } else if (w - 2 * half > 0) {
        SetValue(mMinValue + (x - half) * (mMaxValue - mMinValue) / (w - 2 * half));
    }
    // A slider no wider than its thumb has no track to map onto: the value stays.
}

void MiniSlider::Paint(QPainter& g) {
    using namespace ChartGraphics;
    const int w = width();
    const int h = height();
    const int pw = mThumbs.Width();
    g.fillRect(0, 0, w, h, palette().window());
    const int left = pw / 2 + 1;
    const int top = h / 2 - 2;
    const int trackWidth = w - pw - 1;
    SetColor(g, 0x808080);
    FillRoundRect(g, left, top, trackWidth, 4, 3, 3);
    SetColor(g, isEnabled() ? 0x000000 : 0x404040);
    DrawRoundRect(g, left, top, trackWidth, 4, 3, 3);
    // An empty range has no position to show and would divide by zero, so no thumb is drawn.
    if (mMinValue < mMaxValue) {
        const int offset = IntegerMath::IRound((mCurValue - mMinValue) * trackWidth / (mMaxValue - mMinValue));
        const bool enabled = isEnabled();
        const int tw = mThumbs.Width(enabled);
        const int th = mThumbs.Height(enabled);
        mThumbs.Draw(g, enabled, left + offset - (tw + 1) / 2, (h - th + 1) / 2);
    }
}

bool MiniSlider::MouseDown(int x, int y) {
    mInPart = 1;
    mStartPart = 1;
    HitMarker(x, y);
    RefreshNow(true);
    return true;
}

void MiniSlider::MouseDrag(int x, int y) {
    // MouseDown always sets mStartPart to 1, so during a press every drag sets the value, even
    // outside the widget, where HitMarker pins it to an end.
    if (inside(x, y) || mStartPart == 1) {
        if (mInPart == 1) {
            HitMarker(x, y);
            return;
        }
        if (mStartPart == 1) {
            mInPart = 1;
            HitMarker(x, y);
        } else {
            mInPart = 0;
        }
        RefreshNow(true);
    } else if (mInPart != 0) {
        mInPart = 0;
        RefreshNow(true);
    }
}

void MiniSlider::MouseUp(int x, int y) {
    if (mStartPart == 1) {
        // The release position is applied once more before the press state clears.
        HitMarker(x, y);
    }
    mInPart = 0;
    mStartPart = 0;
    RefreshNow(true);
}

void MiniSlider::changeEvent(QEvent* event) {
    // Enabling changes the border colour and the thumb picture; a palette change changes the
    // background.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange) {
        RefreshNow(true);
    }
    DblBfrCanvas::changeEvent(event);
}
