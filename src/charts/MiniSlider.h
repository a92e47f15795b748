#pragma once

#include "charts/SliderThumbs.h"
#include "core/widgets/DblBfrCanvas.h"

#include <functional>

// A thin horizontal slider with a double-precision range and value: a grey rounded track and a picture
// thumb. A click or drag anywhere on it sets the value (clamped to the range; changes of 0.00005 or less are
// dropped). The owner hears of every change through ValueChanged, raised synchronously after the value was
// stored and before the repaint is asked for; it reads Value there. No ticks, labels, keys or focus.
class MiniSlider : public DblBfrCanvas {
    Q_OBJECT
public:
    struct Owner {
        std::function<void()> ValueChanged;
    };

    explicit MiniSlider(QWidget* parent = nullptr, SliderThumbs thumbs = {});

    Owner& owner() { return mOwner; }

    double Minimum() const { return mMinValue; }
    double Maximum() const { return mMaxValue; }
    double Value() const { return mCurValue; }
    // A new minimum above the maximum moves the maximum up; the value follows the range.
    void SetMinimum(double x);
    // A maximum below the minimum is raised to it; the value follows the range.
    void SetMaximum(double x);
    void SetValue(double x);
    // Raises ValueChanged without changing anything.
    void DoValueChanged();

protected:
    void Paint(QPainter& g) override;
    bool MouseDown(int x, int y) override;
    void MouseDrag(int x, int y) override;
    void MouseUp(int x, int y) override;
    void changeEvent(QEvent* event) override;

    // The part where the current press began: 1 (the slider) during a press, else 0.
    int mStartPart = 0;

private:
    void HitMarker(int x, int y);
    void raiseValueChanged();
    bool inside(int x, int y) const { return x >= 0 && x < width() && y >= 0 && y < height(); }

    Owner mOwner;
    SliderThumbs mThumbs;
    double mCurValue = 0.0;
    int mInPart = 0;
    double mMaxValue = 0.0;
    double mMinValue = 0.0;
};
