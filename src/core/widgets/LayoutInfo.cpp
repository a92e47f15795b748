#include "core/widgets/LayoutInfo.h"

#include "core/widgets/ControlLocks.h"
#include "core/widgets/ShrinkableLayoutInfo.h"

LayoutInfo::LayoutInfo(QWidget* control, int32_t heightAdjustment)
    : mControl(control), mHeightAdjustment(heightAdjustment) {
    if (control) {
        mOldLockBottom = ControlLocks::LockBottom(control);
        ControlLocks::SetLockBottom(control, false);
    }
}

LayoutInfo::~LayoutInfo() {
    // Children nobody else holds go first, so their controls get their locks back before this one.
    for (auto& child : mInternalLayouts) {
        child.reset();
    }
    if (mControl) {
        ControlLocks::SetLockBottom(mControl, mOldLockBottom);
    }
}

void LayoutInfo::AppendLayout(std::shared_ptr<LayoutInfo> child) {
    mInternalLayouts.push_back(std::move(child));
}

int32_t LayoutInfo::AdjustLayout(int32_t offset) {
    int32_t change = 0;
    if (mInternalLayouts.empty()) {
        change = mControl ? mHeightAdjustment : 0;
    } else {
        bool haveShrinkable = false;
        size_t shrinkable = 0;
        for (size_t i = 0; i < mInternalLayouts.size(); ++i) {
            LayoutInfo& child = *mInternalLayouts[i];
            if (dynamic_cast<ShrinkableLayoutInfo*>(&child) && child.mControl) {
                haveShrinkable = true;
                shrinkable = i;
                child.mHeightAdjustment -= change;
            }
            change = child.AdjustLayout(change);
            if (mMinLayoutHeight != 0 && mControl && mControl->height() + change < mMinLayoutHeight) {
                change = mMinLayoutHeight - mControl->height();
            }
            if (haveShrinkable && change != 0) {
                change = absorbIntoShrinkable(shrinkable, i, change);
            }
        }
    }
    if (mControl && (offset != 0 || change != 0)) {
        // One geometry change moves and resizes at once, so nothing flickers and Visible stays as it was.
        QRect r = mControl->geometry();
        r.translate(0, offset);
        r.setHeight(r.height() + change);
        mControl->setGeometry(r);
    }
    return offset + change;
}

int32_t LayoutInfo::absorbIntoShrinkable(size_t shrinkable, size_t upTo, int32_t change) {
    for (size_t j = upTo; j > shrinkable; --j) {
        if (QWidget* control = mInternalLayouts[j]->mControl) {
            control->move(control->x(), control->y() - change);
        }
    }
    if (QWidget* control = mInternalLayouts[shrinkable]->mControl) {
        control->resize(control->width(), control->height() - change);
    }
    return 0;
}

void LayoutInfo::AdjustWindowToNewLayout(QWidget* window) {
    const int32_t total = AdjustLayout(0);
    std::vector<int32_t> heights;
    heights.reserve(mInternalLayouts.size());
    for (const auto& child : mInternalLayouts) {
        heights.push_back(child->mControl ? child->mControl->height() : 0);
    }
    const int32_t newHeight = window->height() + total;
    if (window->minimumHeight() == window->height()) {
        window->setMinimumHeight(window->minimumHeight() + total);
    }
    window->resize(window->width(), newHeight);
    for (size_t i = 0; i < mInternalLayouts.size(); ++i) {
        const LayoutInfo& child = *mInternalLayouts[i];
        // The bottom lock comes back when the tree goes, and the window's size change then reaches the
        // control once more (a window resized before it is shown applies its locks at the show); taking
        // the change off here keeps the control at the height the pass gave it.
        if (child.mControl && child.mOldLockBottom) {
            child.mControl->resize(child.mControl->width(), heights[i] - total);
        }
    }
}
