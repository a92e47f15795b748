/*
 * Removes the current session and moves the current-session index, redrawing what each change
 * touches. Removal rebuilds the playback end and the peak g from the other sessions. It shrinks
 * the table by a row, gives that height back to the enclosure, closes the map, and pulls the
 * current index back when it points past the new end.
 */
#include "window/DisplayWindowProxy.h"

#include "app/Menus.h"
#include "charts/MiniSlider.h"
#include "charts/PlayController.h"
#include "map/MapCache.h"
#include "map/MapCanvas.h"
#include "table/DataViewCanvas.h"
#include "table/DataViewColumnCodes.h"
#include "window/DisplayWindow.h"

#include <algorithm>

void DisplayWindowProxy::RemoveData() {
    DisplayWindow& w = window();
    const int32_t removed = mCurrentEntry;
    // A copy of the pair, so the map can still be closed after the list erases its element.
    const MapSessionEntryPair pair = mMapSessionEntryPairs.at(removed);
    SaveSettings(pair);

    // Both are rebuilt from the other sessions only; with none left, both stay 0.
    double endTime = 0.0;
    mMaxGLoad = 0.0;
    for (int32_t i = 0; i < GetNumSessionEntries(); ++i) {
        if (i != removed) {
            const SessionEntry& entry = *mMapSessionEntryPairs[i].mSessionEntry;
            endTime = std::max(endTime, Duration(entry));
            mMaxGLoad = std::max(mMaxGLoad, PeakG(*entry.GetAccelData()));
        }
    }
    w.PositionController()->SetEndTime(endTime);

    DataViewCanvas* table = w.DataViewCanvas1();
    table->RemoveRow(removed);
    mMapCache->Remove(removed);
    mMapCache->ClearAll();
    const int32_t rows = table->CountRows();
    // The row count is taken after removal: while a row remains the table shrinks, and Close
    // Session stays enabled only while two or more remain.
    if (rows >= 1) {
        const int32_t rowHeight = table->RowHeight();
        table->resize(table->width(), table->height() - rowHeight);
        QWidget* enclosure = w.DisplayEnclosure();
        enclosure->setGeometry(enclosure->x(), enclosure->y() - rowHeight, enclosure->width(),
                               enclosure->height() + rowHeight);
        w.EraseBackgroundCanvas()->update();
        Menus::Shared().mFileCloseSessionItem->SetEnabled(rows >= 2);
    } else {
        w.PositionController()->setEnabled(false);
        w.ZoomSlider()->setEnabled(false);
    }

    pair.mMap->Close();
    mMapSessionEntryPairs.erase(mMapSessionEntryPairs.begin() + removed);
    ResizeMaps();
    // Removing index 2 of three leaves two, so the index becomes 1; removing index 0 keeps 0,
    // which now names the next session.
    if (mCurrentEntry > GetNumSessionEntries() - 1) {
        mCurrentEntry -= 1;
        CurrentEntryChanged(mCurrentEntry);
    }
    RedrawCharts();
    table->RefreshNow(true);
    w.PositionController()->DoValueChanged();
}

void DisplayWindowProxy::SetCurrentEntry(int32_t index) {
    // The current index and out-of-range ones are ignored.
    if (index != mCurrentEntry && index >= 0 && index < GetNumSessionEntries()) {
        CurrentEntryChanged(index);
    }
}

void DisplayWindowProxy::CurrentEntryChanged(int32_t newIndex) {
    DisplayWindow& w = window();
    // The old map redraws before mCurrentEntry changes, and the index is written last.
    if (mCurrentEntry >= 0 && mCurrentEntry < GetNumSessionEntries()) {
        mMapSessionEntryPairs[mCurrentEntry].mMap->DrawArea()->RefreshNow(true);
    }
    if (newIndex >= 0 && newIndex < GetNumSessionEntries()) {
        mMapSessionEntryPairs[newIndex].mMap->DrawArea()->RefreshNow(true);
    }
    w.DataViewCanvas1()->RefreshColumn(DataViewColumnCodes::kMark);
    RedrawCharts();
    mCurrentEntry = newIndex;
}
