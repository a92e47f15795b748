#pragma once

#include "data/PrefsChangeHandler.h"
#include "platform/FolderItem.h"

#include <QObject>

#include <memory>
#include <vector>

class AccelData;
class ChartPanel;
class DisplayWindow;
class MapAreaLayout;
class SessionEntry;
class SessionMaps;
class SessionSet;
class SessionTable;
class SessionWindowCommands;
class ShownSessions;
class QTimer;

// The controller of one session window: a thin owner of the window's parts, which it connects and drives from
// the window's events.
//   SessionSet            the shown sessions (one to three) with their maps and files, the current one
//   SessionTable          the data table's rows and scrolling, and its questions
//   MapAreaLayout         the maps' tiling, zoom and resizing, and their highlight cache
//   SessionMaps           what the maps ask (MapProvider), overlays by SessionOverlays
//   ChartPanel            the strip chart and g-g plot, and the panel's opening animation
//   SessionWindowCommands the menu commands
// Every new playback position reaches the table rows (PlaybackReadout, BehindTimes), the charts and the maps.
class DisplayWindowProxy final : public QObject, public PrefsChangeHandler {
    Q_OBJECT
public:
    // Binds the controller to its window, whose controls exist: fits the data table to one session row and
    // listens for renamed session files.
    explicit DisplayWindowProxy(DisplayWindow& window);
    ~DisplayWindowProxy() override;

    // Life of the window.
    void Init(std::shared_ptr<AccelData> data, const FolderItem& file);
    void HandleOpen();
    void HandleClose();
    bool HandleKeyDown(const QString& key);
    void HandleMaximize();
    void HandleMinimize();
    void HandleRestore();
    // Refits the maps and charts to the window's size now.
    void HandleResized();
    // A resize of the window: the first refits at once; the steps of a live resize that follow within
    // kResizeSettleMs show the pictures already made (clipped), and the maps and charts are refitted once,
    // when the size settles.
    void HandleResizing();
    static constexpr int kResizeSettleMs = 150;
    void PrefsStateChanged(QObject* sender) override;

    // Adds a session while the window shows fewer than three; a null session, or one without samples, is
    // ignored.
    void AddData(std::shared_ptr<AccelData> data, const FolderItem& file);
    // Closes the current session (Close Session), keeping its view settings.
    void RemoveData();

    // Playback: every new position of the playback bar reaches all views.
    void PositionControllerValueChanged();
    // Each session's time at the playback time's distance (BehindTimes); the leader's comes back.
    double CalcBeaconTimes(double time, std::vector<double>& times);

    // A session's start or end changed (the map's automatic-crop and start/end buttons).
    void MenuHandleSessionTimeChange(const std::shared_ptr<SessionEntry>& entry);

    // The parts.
    SessionSet& Sessions() const { return *mSessions; }
    SessionTable& Table() const { return *mTable; }
    MapAreaLayout& MapArea() const { return *mMapArea; }
    SessionMaps& Maps() const { return *mMaps; }
    ChartPanel& Charts() const { return *mCharts; }
    SessionWindowCommands& Commands() const { return *mCommands; }

    bool Maximized() const { return mMaximized; }
    bool Minimized() const { return mMinimized; }

private:
    void ConnectParts();
    void CurrentEntryChanged(int previous, int current);
    void Retitle(int index, const QString& title);
    DisplayWindow& window() const;
    void RefitToSize();
    void ResizeSettled();

    DisplayWindow* mDisplayWindow = nullptr;
    std::unique_ptr<SessionSet> mSessions;
    std::unique_ptr<SessionTable> mTable;
    std::unique_ptr<MapAreaLayout> mMapArea;
    std::unique_ptr<SessionMaps> mMaps;
    std::unique_ptr<ChartPanel> mCharts;
    std::unique_ptr<SessionWindowCommands> mCommands;
    bool mMaximized = false;
    bool mMinimized = false;
    int32_t mOldWindowWidth = 0;
    QTimer* mResizeSettle = nullptr; // runs while a live resize goes on
    bool mRefitPending = false;      // a resize step came after the last refit
};
