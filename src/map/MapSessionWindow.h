#pragma once

#include <QString>

#include <memory>

class SessionEntry;

// What a track map's AutoCrop and Edit Start/End buttons ask of the session window that
// holds the map. The session window implements it; the map finds it as its top-level
// window, and a map whose top-level window is no MapSessionWindow is not in a session
// window, so those two buttons do nothing there.
class MapSessionWindow {
public:
    virtual ~MapSessionWindow() = default;

    // Shows the help topic the first time it is asked for, and never again.
    virtual void MapShowFirstHelp(const QString& topic) = 0;
    // Stops playback when the playback bar is playing.
    virtual void MapStopPlaying() = 0;
    // Runs the modal "Edit Start and End Times" window for the session, titled with the
    // session's title; returns once the user closed it (OK keeps the new range, Cancel
    // restores the old one).
    virtual void MapEditStartEnd(const std::shared_ptr<SessionEntry>& entry) = 0;
    // The session's start or end changed: the window controller's
    // MenuHandleSessionTimeChange (refits this map, updates the table, charts and
    // playback range).
    virtual void MapSessionTimeChanged(const std::shared_ptr<SessionEntry>& entry) = 0;
    // Rescales the window's strip chart to the new end time.
    virtual void MapRescaleStripChart() = 0;
};
