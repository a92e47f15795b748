/*
 * Holds the window's map, session and file triples in index order, with the current index and the
 * largest peak g. The playback clock comes from a PlayController. Add, Remove and SetCurrentEntry
 * change the list and then emit SessionsChanged or CurrentChanged. From construction on, it
 * listens for the file-moved notification and retitles the session whose map moved, until
 * StopFollowingRenames or the destructor unregisters it. View settings are kept per file through
 * AppProxy, built and applied by SessionViewSettings.
 */
#include "window/SessionSet.h"

#include "analysis/SessionEntry.h"
#include "app/AppProxy.h"
#include "charts/PlayController.h"
#include "core/InfoPoint.h"
#include "core/NotificationCenter.h"
#include "data/AccelData.h"
#include "map/SessionFileMover.h"
#include "platform/RuntimeException.h"
#include "window/SessionViewSettings.h"

#include <algorithm>

namespace {

const QString kFileMoved = QStringLiteral("FileMovedNotification");

// A missing maximum counts as 0 g; with all four missing, PeakG is 0.
double value(const AccelData::InfoPointPtr& point) {
    return point ? point->data : 0.0;
}

} // namespace

SessionSet::SessionSet(const PlayController& playback) : mPlayback(playback) {
    NotificationCenter::Common().Add(
        NotificationCenter::Handler(this, &SessionSet::MapProviderSetSessionFile), kFileMoved);
}

SessionSet::~SessionSet() {
    StopFollowingRenames();
}

// The flag makes a second call a no-op, including the destructor's call after an explicit one, so
// the handler is never removed twice.
void SessionSet::StopFollowingRenames() {
    if (mFollowingRenames) {
        NotificationCenter::Common().Remove(
            NotificationCenter::Handler(this, &SessionSet::MapProviderSetSessionFile), kFileMoved);
        mFollowingRenames = false;
    }
}

double SessionSet::PlaybackTime() const {
    return mPlayback.CurTime();
}

double SessionSet::EndTime() const {
    return mPlayback.EndTime();
}

const MapSessionEntryPair& SessionSet::At(int32_t index) const {
    if (index < 0 || index >= Count()) {
        throw OutOfBoundsException(QStringLiteral("No session %1 in this window").arg(index));
    }
    return mPairs[static_cast<size_t>(index)];
}

int32_t SessionSet::IndexOfMap(const MapCanvas& map) const {
    for (size_t i = 0; i < mPairs.size(); ++i) {
        if (mPairs[i].mMap == &map) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

int32_t SessionSet::IndexOfSession(const std::shared_ptr<SessionEntry>& entry) const {
    for (size_t i = 0; i < mPairs.size(); ++i) {
        if (mPairs[i].mSessionEntry == entry) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

double SessionSet::PeakG(const AccelData& data) {
    return std::max(
        {value(data.MaxAccel()), value(data.MaxBraking()), value(data.MaxLeft()), value(data.MaxRight())});
}

double SessionSet::Duration(const SessionEntry& entry) {
    // A session without a usable rate has no length to play.
    const double rate = entry.SamplesPerSecond();
    // Example: 6000 samples at 100 per second give 60 s.
    return rate > 0.0 ? entry.SampleCount() / rate : 0.0;
}

double SessionSet::LongestDuration() const {
    // Starts at 0, so an empty set, or one whose sessions all lack a rate, gives a playback range
    // of 0 s.
    double longest = 0.0;
    for (const MapSessionEntryPair& pair : mPairs) {
        longest = std::max(longest, Duration(*pair.mSessionEntry));
    }
    return longest;
}

void SessionSet::UpdateMaxGLoad() {
    // Rebuilt from zero because the removed session may have held the maximum, and a running
    // maximum cannot undo that.
    mMaxGLoad = 0.0;
    for (const MapSessionEntryPair& pair : mPairs) {
        mMaxGLoad = std::max(mMaxGLoad, PeakG(*pair.mSessionEntry->GetAccelData()));
    }
}

int32_t SessionSet::Add(const MapSessionEntryPair& pair) {
    mPairs.push_back(pair);
    // Adding can only raise the maximum, so no full pass is needed.
    mMaxGLoad = std::max(mMaxGLoad, PeakG(*pair.mSessionEntry->GetAccelData()));
    emit SessionsChanged();
    return Count() - 1;
}

MapSessionEntryPair SessionSet::Remove(int32_t index) {
    // At throws OutOfBoundsException for an index not shown, before the list or the peak changes.
    const MapSessionEntryPair pair = At(index);
    mPairs.erase(mPairs.begin() + index);
    UpdateMaxGLoad();
    // Only a current index past the new end moves. With three sessions and current 2, any removal
    // leaves Count 2, so current becomes 1. Removing the only session with current 0 leaves -1.
    if (mCurrent > Count() - 1) {
        const int32_t previous = mCurrent;
        mCurrent -= 1;
        emit CurrentChanged(previous, mCurrent);
    }
    emit SessionsChanged();
    return pair;
}

void SessionSet::SetCurrentEntry(int32_t index) {
    if (index != mCurrent && index >= 0 && index < Count()) {
        const int32_t previous = mCurrent;
        mCurrent = index;
        emit CurrentChanged(previous, mCurrent);
    }
}

void SessionSet::RestoreSettings(const FolderItem& file, SessionEntry& entry, bool firstSession, double& zoom,
                                 std::shared_ptr<CarGearingInfo>& car) {
    // A null file gives no key to look settings up under, so the entry, zoom and car stay as they
    // are.
    if (file.IsNull()) {
        return;
    }
    AppProxy& app = *AppProxy::instance();
    SessionViewSettings::Restore(app.GetSettingsForSessionFile(file), entry, firstSession, zoom, car,
                                 [&app](const QString& id) { return app.CarEntryFind(id); });
}

void SessionSet::SaveSettings(int32_t index) const {
    const MapSessionEntryPair& pair = At(index);
    // Without a file there is nowhere to keep the settings; per SessionViewSettings, an empty
    // dictionary drops the file's entry.
    if (!pair.mFolderItem.IsNull()) {
        AppProxy::instance()->SetSettingsForSessionFile(pair.mFolderItem,
                                                        SessionViewSettings::Write(*pair.mSessionEntry));
    }
}

void SessionSet::SaveAllSettings() const {
    for (int32_t i = 0; i < Count(); ++i) {
        SaveSettings(i);
    }
}

void SessionSet::MapProviderSetSessionFile(const QString&, const Value&, const DictionaryPtr& info) {
    // Every SessionSet registers on the common center and so gets every move. A map that is
    // missing or not in this window is ignored.
    const MapCanvas* map = SessionFileMover::MovedMap(info);
    const int32_t index = map ? IndexOfMap(*map) : -1;
    if (index < 0) {
        return;
    }
    MapSessionEntryPair& pair = mPairs[static_cast<size_t>(index)];
    // The new location arrives as a URL path; the title then becomes the file's new name, and the
    // signal carries it as the entry now gives it.
    pair.mFolderItem =
        FolderItem::FromURLPath(info->Lookup(NotificationCenter::kFileMovedNewFileURL).toString());
    pair.mSessionEntry->SetTitle(pair.mFolderItem.Name());
    emit SessionRetitled(index, pair.mSessionEntry->Title());
}
