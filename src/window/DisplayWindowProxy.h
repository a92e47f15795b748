#pragma once

#include "analysis/SessionEntry.h"
#include "core/MapSessionEntryPair.h"
#include "core/Point2D.h"
#include "data/MapProvider.h"
#include "data/PrefsChangeHandler.h"
#include "platform/Dictionary.h"
#include "platform/FolderItem.h"
#include "window/ResizeEntry.h"

#include <QImage>
#include <QObject>

#include <optional>

#include <memory>
#include <vector>

class AccelData;
class CarGearingInfo;
class DataPoint;
class DisplayWindow;
class MapCache;
class QPainter;
class WindowMenuItem;

// The controller of one session window. It keeps the window's sessions (one to three, each with its track map
// and its file), answers every question of the window's views, drives them from the playback position, tiles
// and zooms the maps, opens and closes the chart panel, serves the window's menu commands and keeps each
// session file's view settings. The window hands it every event; it reaches the window's controls through the
// window's accessors.
//
// A session's position in mMapSessionEntryPairs is its index everywhere: its table row, its map cache entry,
// the index the charts pass and the value of mCurrentEntry.
//
// Its definition is split by concern: DisplayWindowProxy.cpp (life and the window's own events),
// ...AddData.cpp (adding a session), ...ViewAnswers.cpp (the views' questions), ...Playback.cpp (the
// playback step and row readout), ...MapArea.cpp (tiling, zoom, resizing), ...CurrentSession.cpp (removing a
// session, choosing the current one), ...Retiming.cpp (a session's new start or end), ...Menus.cpp (menu
// commands), ...Disclosure.cpp (the chart panel animation) and ...MapProvider.cpp (what the maps ask).
class DisplayWindowProxy final : public QObject, public MapProvider, public PrefsChangeHandler {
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
    void PrefsStateChanged(QObject* sender) override;
    void SetCarEntry(std::shared_ptr<CarGearingInfo> car);
    void UpdateAllCars() {}

    // Adds a session while the window shows fewer than three; a null session is ignored.
    void AddData(std::shared_ptr<AccelData> data, const FolderItem& file);

    // Answers to the data table, its scroll bar, the strip chart and the g-g plot.
    Point2D DataViewCanvas1AdjustMouseForScroll(const Point2D& point);
    std::optional<QImage> DataViewCanvas1ClipPict(const QImage& full, int32_t width, int32_t height);
    void DataViewCanvas1ContentSizeChanged();
    void DataViewCanvas1CurrentRowChanged(int32_t row) {}
    int32_t DataViewCanvas1GetDrawOffset();
    int32_t DataViewCanvas1GetScale(int32_t row);
    double DataViewCanvas1GetStartAngle(int32_t row);
    bool DataViewCanvas1MouseWheel(int32_t x, int32_t y, int32_t deltaX, int32_t deltaY);
    void DataViewCanvas1ScaleChanged(int32_t row, int32_t scale);
    void DataViewCanvas1StartAngleChanged(int32_t row, double degrees);
    bool DataViewScrollMouseWheel(int32_t x, int32_t y, int32_t deltaX, int32_t deltaY);
    void DataViewScrollValueChanged();
    std::optional<QImage> GCircleCanvas1ClipPict(const QImage& full, int32_t width, int32_t height);
    int32_t GCircleCanvas1GetUltimateHeight();
    SessionEntry::SampleArrayPtr GetBareDataPoints(int32_t index);
    int32_t GetCarRedline(int32_t index);
    int32_t GetCurrentRow() const { return mCurrentEntry; }
    double GetCurrentTimeInSession();
    SessionEntry::PointArrayPtr GetDataPoints(int32_t index);
    double GetEndTimeInSession();
    SessionEntry::GearChangeArrayPtr GetGearChanges(int32_t index);
    double GetMaxAccel(int32_t index);
    double GetMaxCornering(int32_t index);
    double GetMaxGLoad() const { return mMaxGLoad; }
    double GetMaxSpeed(int32_t index);
    double GetMaxVertical(int32_t index);
    SessionEntry::SpeedArrayPtr GetMPHEntries(int32_t index);
    int32_t GetNumSessionEntries() const { return static_cast<int32_t>(mMapSessionEntryPairs.size()); }
    std::shared_ptr<SessionEntry> GetSessionEntry(int32_t index);
    FolderItem GetSessionFile(int32_t index);
    QString StripCanvas1GetStripBotName();
    QString StripCanvas1GetStripMidName();
    QString StripCanvas1GetStripTopName();
    Point2D StripCanvas1GetTopLeftOffset();
    int32_t StripCanvas1GetUltimateHeight();
    void StripCanvas1SetStripBot(const QString& name);
    void StripCanvas1SetStripMid(const QString& name);
    void StripCanvas1SetStripTop(const QString& name);
    bool StripCanvas1WantCurrentTimePosition() { return true; }

    // Playback: every new position of the playback bar reaches all views.
    void PositionControllerValueChanged();
    double CalcBeaconTimes(double time, std::vector<double>& times);

    // The map area: tiling, zoom and resizing.
    void HandleResized();
    void HandleResizing();
    void MapAreaPaint(QPainter& g);
    void ZoomSliderChange();
    void ZoomSliderOpen();

    // A session's start or end changed (the map's automatic-crop and start/end buttons).
    void MenuHandleSessionTimeChange(const std::shared_ptr<SessionEntry>& entry);

    // Menu commands and their installation while the window is frontmost.
    void HandleActivate();
    void HandleDeactivate();
    void HandleEnableMenuItems();
    bool MenuHandleFileAddSessionItem();
    bool MenuHandleFileCloseItem();
    bool MenuHandleFileCloseSessionItem();
    bool MenuHandleHelpVelmoraHelp();

    // The chart panel animation.
    void DiscloseAddlInfoAction();
    void AnimationTimerAction();

    // What a track map asks of its owner.
    void MapProviderClearCacheData(MapCanvas& map, const std::shared_ptr<SessionEntry>& entry) override;
    void MapProviderEmbellishSession(MapCanvas& map, QPainter& g, const std::shared_ptr<SessionEntry>& entry,
                                     int32_t hScroll, int32_t vScroll) override;
    double MapProviderGetMarkerTime() override;
    std::shared_ptr<SessionEntry> MapProviderGetSessionEntry(MapCanvas& map) override;
    FolderItem MapProviderGetSessionFile(MapCanvas& map) override;
    double MapProviderGetZoom() override;
    bool MapProviderIsCurrentEntry(MapCanvas& map) override;
    // "FileMovedNotification": the session shown by the renamed file's map takes the new file and title.
    void MapProviderSetSessionFile(const QString& name, const Value& userData, const DictionaryPtr& info);

    // State the window and tests read.
    const std::vector<MapSessionEntryPair>& Sessions() const { return mMapSessionEntryPairs; }
    const std::vector<ResizeEntry>& PlannedSteps() const { return mResizeEntries; }
    bool Maximized() const { return mMaximized; }
    bool Minimized() const { return mMinimized; }
    int32_t OldZoom() const { return mOldZoom; }

private:
    // The map's car hooks, which no user action reaches; the context is the map's session.
    void ChangeCurrentCar(const Value& userInfo, std::shared_ptr<CarGearingInfo> car);
    std::shared_ptr<CarGearingInfo> GetCurrentCar(const Value& userInfo);

    void ChangeScale(int32_t index, int32_t scale);
    void ChangeStartAngle(int32_t index, double degrees);
    void ChangeZoom(bool force);
    double ZoomSliderValue() const;
    void ResizeMaps();
    void CenterMapOnPlayback(const MapSessionEntryPair& pair);

    void CurrentEntryChanged(int32_t newIndex);
    void RemoveData();
    void SetCurrentEntry(int32_t index);
    void SaveSettings(const MapSessionEntryPair& pair);

    SessionEntry& sessionAt(int32_t index) const;
    // The largest peak g of a session as read, and a session's length in seconds (0 without a rate).
    static double PeakG(const AccelData& data);
    static double Duration(const SessionEntry& entry);
    static double SegmentTime(const std::vector<DataPoint>& segment);

    void SetColumnText(int32_t row, const DataPoint& point, double behind, double segmentTime);
    void WriteReadout(int32_t row, const DataPoint& point);
    void WriteSixtyFoot(int32_t row, SessionEntry& entry);
    void WriteMaximums(int32_t row, const SessionEntry& entry);
    void FillRow(int32_t index, SessionEntry& entry, double behind);
    void RedrawCharts();

    std::vector<double> kResizeAnimationSteps() const;

    void DrawCurrentSegment(MapCanvas& map, QPainter& g, const std::shared_ptr<SessionEntry>& entry,
                            int32_t h, int32_t v);
    void DrawSegmentHilite(QPainter& g, const std::shared_ptr<SessionEntry>& entry, const DataPoint& start,
                           const DataPoint& end, int32_t x0, int32_t y0);

    int32_t IndexOfMap(const MapCanvas& map) const;
    DisplayWindow& window() const;

    int32_t mCurrentEntry = -1;
    DisplayWindow* mDisplayWindow = nullptr;
    int32_t mMapAreaBottomDiff = 0;
    std::unique_ptr<MapCache> mMapCache;
    std::vector<MapSessionEntryPair> mMapSessionEntryPairs;
    double mMaxGLoad = 0.0;
    bool mMaximized = false;
    bool mMinimized = false;
    int32_t mOldWindowWidth = 0;
    int32_t mOldZoom = 0;
    std::vector<ResizeEntry> mResizeEntries;
    WindowMenuItem* windowMenuItem = nullptr;
};
