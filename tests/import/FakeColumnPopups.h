#pragma once

#include "import/ColumnPopups.h"
#include "import/DelimitedImporterIntf.h"

#include <vector>

// Pop-ups that report a real change of selection back to the strategy at once, as the dialog does.
class FakeColumnPopups final : public ColumnPopups {
public:
    FakeColumnPopups(DelimitedImporterIntf& strategy, int32_t count, int32_t firstShownColumn = 0)
        : mStrategy(strategy), mSelected(static_cast<size_t>(count), 0),
          mVisible(static_cast<size_t>(count), true), mFirstShownColumn(firstShownColumn) {}

    int32_t Count() const override { return static_cast<int32_t>(mSelected.size()); }
    void SetSelected(int32_t popup, int32_t entry) override {
        if (mSelected[static_cast<size_t>(popup)] != entry) {
            mSelected[static_cast<size_t>(popup)] = entry;
            if (!mScrolling) {
                mStrategy.PopupSelected(popup, *this, mFirstShownColumn, entry);
            }
        }
    }
    void SetVisible(int32_t popup, bool visible) override { mVisible[static_cast<size_t>(popup)] = visible; }

    // The user picks an entry.
    void Choose(int32_t popup, int32_t entry) { SetSelected(popup, entry); }
    void ScrollTo(int32_t firstShownColumn) {
        // The dialog takes no notice of the selections a scroll brings.
        mFirstShownColumn = firstShownColumn;
        mScrolling = true;
        mStrategy.UpdatePopupsAfterScroll(*this, firstShownColumn);
        mScrolling = false;
    }
    int32_t FirstShownColumn() const { return mFirstShownColumn; }
    const std::vector<int32_t>& Selected() const { return mSelected; }
    const std::vector<bool>& Visible() const { return mVisible; }

private:
    DelimitedImporterIntf& mStrategy;
    std::vector<int32_t> mSelected;
    std::vector<bool> mVisible;
    int32_t mFirstShownColumn;
    bool mScrolling = false;
};
