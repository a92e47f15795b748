#pragma once

#include "analysis/ShownSessions.h"
#include "platform/Dictionary.h"
#include "platform/FolderItem.h"
#include "window/MapSessionEntryPair.h"

#include <QObject>

#include <memory>
#include <vector>

class AccelData;
class CarGearingInfo;
class MapCanvas;
class PlayController;
class Value;

// The sessions one session window shows (one to three, each with its track map and its file) and the current
// one. A session's position here is its index everywhere: its table row, its map cache entry and the index
// the charts read. It keeps each session file's view settings, follows renamed files and tells of every
// change by a signal; the views read it through ShownSessions, the playback position from the window's
// playback bar. Main thread only.
class SessionSet final : public QObject, public ShownSessions {
    Q_OBJECT
public:
    static constexpr int32_t kMostSessions = 3;

    explicit SessionSet(const PlayController& playback);
    ~SessionSet() override;

    int32_t Count() const override { return static_cast<int32_t>(mPairs.size()); }
    int32_t CurrentIndex() const override { return mCurrent; }
    std::shared_ptr<SessionEntry> Session(int32_t index) const override { return At(index).mSessionEntry; }
    double PlaybackTime() const override;
    double EndTime() const override;

    // The shown sessions in index order; OutOfBoundsException for an index not shown.
    const std::vector<MapSessionEntryPair>& Pairs() const { return mPairs; }
    const MapSessionEntryPair& At(int32_t index) const;
    FolderItem File(int32_t index) const { return At(index).mFolderItem; }
    // The index of the session a map shows, or of a session; -1 when it is not one of these.
    int32_t IndexOfMap(const MapCanvas& map) const;
    int32_t IndexOfSession(const std::shared_ptr<SessionEntry>& entry) const;
    bool Full() const { return Count() >= kMostSessions; }
    // The largest peak g of all sessions as read.
    double GetMaxGLoad() const { return mMaxGLoad; }
    // The length of the longest session, seconds: the playback range.
    double LongestDuration() const;

    // Appends a session (no current one changes) and returns its index.
    int32_t Add(const MapSessionEntryPair& pair);
    // Takes the session at index out; a current index past the new end moves back one.
    MapSessionEntryPair Remove(int32_t index);
    // Makes the session at index current; nothing for the current one or an index not shown.
    void SetCurrentEntry(int32_t index);

    // Per-file view settings: what was kept for a file is applied to a new session (the zoom only for the
    // window's first, the car when found); a session's settings are kept for its file (none for a tutorial).
    static void RestoreSettings(const FolderItem& file, SessionEntry& entry, bool firstSession, double& zoom,
                                std::shared_ptr<CarGearingInfo>& car);
    void SaveSettings(int32_t index) const;
    void SaveAllSettings() const;
    // Stops following renamed files (the window closes).
    void StopFollowingRenames();

    // The largest peak g of a session as read, and a session's length in seconds (0 without a rate).
    static double PeakG(const AccelData& data);
    static double Duration(const SessionEntry& entry);

signals:
    // A session came or went; the charts draw every session again.
    void SessionsChanged();
    // The current session changed; previous may be an index no longer shown.
    void CurrentChanged(int previous, int current);
    // A renamed file gave the session at index its new name.
    void SessionRetitled(int index, const QString& title);

private:
    // "FileMovedNotification": the session shown by the renamed file's map takes the new file and title.
    void MapProviderSetSessionFile(const QString& name, const Value& userData, const DictionaryPtr& info);
    void UpdateMaxGLoad();

    const PlayController& mPlayback;
    std::vector<MapSessionEntryPair> mPairs;
    int32_t mCurrent = -1;
    double mMaxGLoad = 0.0;
    bool mFollowingRenames = true;
};
