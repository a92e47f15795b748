/*
 * Drives one session window from its events. The constructor builds the parts in order, session
 * set first, and wires the set's and the table's signals to redraws. Init then HandleOpen bring
 * the first session in and join the Windows menu and the preference listeners. HandleClose undoes
 * those and drops the window pointer, after which window() throws. Resizes refit the map area and
 * the table's scroll range, and redraw the charts and table when the width changes. Each playback
 * position passes through CalcBeaconTimes into the table rows, then the charts and the maps.
 */
#include "window/DisplayWindowProxy.h"

#include "analysis/CarGearingInfo.h"
#include "analysis/SessionEntry.h"
#include "app/AppProxy.h"
#include "charts/G_GCircleCanvas.h"
#include "charts/MiniSlider.h"
#include "charts/PlayController.h"
#include "charts/StripCanvas.h"
#include "core/Debugging.h"
#include "data/AccelData.h"
#include "map/MapCanvas.h"
#include "platform/QtBoundary.h"
#include "platform/RuntimeException.h"
#include "table/DataViewCanvas.h"
#include "table/DataViewColumnCodes.h"
#include "window/BehindTimes.h"
#include "window/ChartPanel.h"
#include "window/DisplayWindow.h"
#include "window/MapAreaLayout.h"
#include "window/PlaybackReadout.h"
#include "window/SessionMaps.h"
#include "window/SessionSet.h"
#include "window/SessionTable.h"
#include "window/SessionWindowCommands.h"
#include "window/WindowHelp.h"

#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace {

// The map's car hooks; the context is the map's session.
std::shared_ptr<CarGearingInfo> GetCurrentCar(const MapCanvas::CarContext& context) {
    // The context holds the session the map was bound to when its delegates were set, so each map
    // reads and changes only its own session's car.
    return context.session->GetCarEntry();
}

void ChangeCurrentCar(const MapCanvas::CarContext& context, std::shared_ptr<CarGearingInfo> car) {
    context.session->SetCarEntry(std::move(car));
}

} // namespace

// Members initialise in declaration order, which matches this list: each part is built after the
// parts it is handed (SessionMaps takes the map layout, ChartPanel the set and the layout), so
// reordering the declarations would dereference an empty pointer.
DisplayWindowProxy::DisplayWindowProxy(DisplayWindow& window)
    : mDisplayWindow(&window), mSessions(std::make_unique<SessionSet>(*window.PositionController())),
      mTable(std::make_unique<SessionTable>(window, *mSessions)),
      mMapArea(std::make_unique<MapAreaLayout>(window, *mSessions)),
      mMaps(std::make_unique<SessionMaps>(*mSessions, *mMapArea)),
      mCharts(std::make_unique<ChartPanel>(window, *mSessions, *mMapArea)),
      mCommands(std::make_unique<SessionWindowCommands>(window, *this)) {
    // Connected only once every part exists, since the slots reach the charts, the map layout and
    // the table.
    ConnectParts();
}

DisplayWindowProxy::~DisplayWindowProxy() {
    // A window that never closed (its construction failed) still leaves the lists it joined.
    if (mDisplayWindow) {
        // The removal is skipped when no application instance exists.
        if (AppProxy* app = AppProxy::instance()) {
            app->PrefsChangeHandlerRemove(this);
        }
    }
}

// With this controller as the context object, Qt drops these connections when it is destroyed, so
// no lambda reaches a freed part.
void DisplayWindowProxy::ConnectParts() {
    connect(mSessions.get(), &SessionSet::SessionsChanged, this,
            QtBoundary::Slot([this] { mCharts->RedrawCharts(); }));
    connect(mSessions.get(), &SessionSet::CurrentChanged, this,
            QtBoundary::Slot([this](int previous, int current) { CurrentEntryChanged(previous, current); }));
    connect(mSessions.get(), &SessionSet::SessionRetitled, this,
            QtBoundary::Slot([this](int index, const QString& title) { Retitle(index, title); }));
    connect(mTable.get(), &SessionTable::StartAngleTurned, this,
            QtBoundary::Slot([this](int row, double degrees) { mMapArea->ChangeStartAngle(row, degrees); }));
}

// Every step that touches the window goes through here, so a call after HandleClose throws
// NilObjectException instead of reaching the window.
DisplayWindow& DisplayWindowProxy::window() const {
    if (!mDisplayWindow) {
        throw NilObjectException(QStringLiteral("The session window has closed"));
    }
    return *mDisplayWindow;
}

// The hidden window's layout settles first, so the bottom margin is measured from final positions.
// The session is added next, because its row changes what the table scrolls. The width is stored
// last, so the first resize redraws charts only if the width really differs.
void DisplayWindowProxy::Init(std::shared_ptr<AccelData> data, const FolderItem& file) {
    DisplayWindow& w = window();
    w.SettleLayout();
    mMapArea->MeasureBottomMargin();
    AddData(std::move(data), file);
    mTable->UpdateScrollRange();
    mOldWindowWidth = w.ContentWidth();
}

// The preference listener joins only once the window is open; HandleClose and the destructor
// remove it. The chart panel starts collapsed.
void DisplayWindowProxy::HandleOpen() {
    mCommands->JoinWindowsMenu();
    WindowHelp::DoFirstHelp(QStringLiteral("session_window"));
    AppProxy::instance()->PrefsChangeHandlerAdd(this);
    mCharts->Collapse();
}

// '[' and ']' step playback one value back or forward; true reports the key as taken, false lets
// it pass on.
bool DisplayWindowProxy::HandleKeyDown(const QString& key) {
    if (key == QLatin1String("[")) {
        window().PositionController()->PrevValue();
        return true;
    }
    if (key == QLatin1String("]")) {
        window().PositionController()->NextValue();
        return true;
    }
    return false;
}

void DisplayWindowProxy::HandleMaximize() {
    mMaximized = true;
}

void DisplayWindowProxy::HandleMinimize() {
    mMinimized = true;
    mCommands->Uncheck();
}

// A restore clears the state set last: minimised if it was minimised, otherwise maximised. A
// window minimised from maximised therefore stays flagged maximised after restoring.
void DisplayWindowProxy::HandleRestore() {
    if (mMinimized) {
        mMinimized = false;
    } else {
        mMaximized = false;
    }
}

// Playback stops and every session's settings are saved while the window is still reachable. The
// window pointer is dropped last; after that window() throws, and ResizeSettled and the destructor
// do nothing.
void DisplayWindowProxy::HandleClose() {
    window().PositionController()->StopPlaying();
    mSessions->SaveAllSettings();
    mCommands->HandleDeactivate();
    AppProxy::instance()->PrefsChangeHandlerRemove(this);
    mSessions->StopFollowingRenames();
    mCommands->LeaveWindowsMenu();
    mDisplayWindow = nullptr;
}

void DisplayWindowProxy::HandleResized() {
    // The size is final, so any pending settle is cancelled and the refit runs now.
    if (mResizeSettle) {
        mResizeSettle->stop();
    }
    RefitToSize();
}

void DisplayWindowProxy::HandleResizing() {
    // Made on the first resize step and parented to the window, so Qt deletes it with the window.
    if (!mResizeSettle) {
        mResizeSettle = new QTimer(&window());
        mResizeSettle->setSingleShot(true);
        mResizeSettle->setInterval(kResizeSettleMs);
        connect(mResizeSettle, &QTimer::timeout, this, QtBoundary::Slot([this] { ResizeSettled(); }));
    }
    // Refitting three hour-long sessions costs several frames: a live resize keeps the pictures it has.
    if (mResizeSettle->isActive()) {
        mRefitPending = true;
    } else {
        RefitToSize();
    }
    mResizeSettle->start();
}

void DisplayWindowProxy::ResizeSettled() {
    // Skips a window that has closed, since the timer can still fire, and skips when no step came
    // after the last refit.
    if (mDisplayWindow && mRefitPending) {
        RefitToSize();
    }
}

void DisplayWindowProxy::RefitToSize() {
    // Cleared first, so a settle timer firing after this refit does nothing.
    mRefitPending = false;
    DisplayWindow& w = window();
    mMapArea->FitToWindow();
    mTable->UpdateScrollRange();
    // The maps and scroll range follow every size change; the charts and table are redrawn only
    // when the content width differs from the last one fitted, so height-only resizes skip the
    // chart redraw.
    if (w.ContentWidth() != mOldWindowWidth) {
        mCharts->RedrawCharts();
        w.DataViewCanvas1()->RefreshNow(true);
        mOldWindowWidth = w.ContentWidth();
    }
}

void DisplayWindowProxy::PrefsStateChanged(QObject* sender) {
    // A change this controller announced itself is skipped; any other clears the map highlight
    // cache and redraws every view, each session's map included.
    if (sender == this) {
        return;
    }
    DisplayWindow& w = window();
    mMapArea->Cache().ClearAll();
    w.DataViewCanvas1()->RefreshNow(true);
    w.GCircleCanvas1()->RefreshNow(true);
    w.MapArea()->update();
    w.StripCanvas1()->RefreshNow();
    for (const MapSessionEntryPair& pair : mSessions->Pairs()) {
        pair.mMap->RefreshNow();
    }
}

void DisplayWindowProxy::AddData(std::shared_ptr<AccelData> data, const FolderItem& file) {
    // A session without samples has no point to show, to centre its map on or to fill its row from.
    if (mSessions->Full() || !data || data->SampleCount() <= 0) {
        return;
    }
    DisplayWindow& w = window();
    // Passed to the settings restore; later it also sets the window title from this session and
    // maximises the window.
    const bool firstSession = mSessions->Count() == 0;
    double zoom = w.ZoomSlider()->Value();
    std::shared_ptr<CarGearingInfo> car = AppProxy::instance()->CarEntryDefault();

    // The entry's points are the bulk of what a session needs: made before anything of the window changes, a
    // session too long for the memory left fails here and leaves the window as it was.
    auto entry = std::make_shared<SessionEntry>(data);
    auto* map = new MapCanvas(w.MapArea());
    map->Car().SetGetCurrentCarDelegate(MapCanvas::GetCurrentCarDelegate(&GetCurrentCar), {entry});
    map->Car().SetChangeCurrentCarDelegate(MapCanvas::ChangeCurrentCarDelegate(&ChangeCurrentCar), {entry});
    SessionSet::RestoreSettings(file, *entry, firstSession, zoom, car);
    entry->SetCarEntry(car);
    // The restored zoom is clamped to 100..800: a saved 50 becomes 100, and 1200 becomes 800.
    zoom = std::min(800.0, std::max(100.0, zoom));

    // The index Add returns places the session's table row and centres its map.
    const int32_t index = mSessions->Add(MapSessionEntryPair(map, entry, file));
    map->SetProvider(mMaps.get());
    map->SetHelpTag(SessionMaps::HelpTag(data->Title()));
    map->move(0, 1);
    entry->AutoPosition();
    entry->Prepared(true);
    map->FillVisibleArea();
    w.ZoomSlider()->SetValue(zoom);
    mMapArea->ChangeZoom(true);
    mMapArea->CenterOnPlayback(index);

    mTable->AddRow(entry->Title(), firstSession);
    if (firstSession) {
        w.setWindowTitle(entry->Title());
    }
    mTable->FillRow(index, *entry, w.PositionController()->CurTime(), 0.0);
    w.PositionController()->setEnabled(true);
    w.ZoomSlider()->setEnabled(true);
    // The playback end only grows here: a 60 s session added beside a 90 s one keeps the end at 90
    // s.
    w.PositionController()->SetEndTime(
        std::max(w.PositionController()->EndTime(), SessionSet::Duration(*entry)));
    mMapArea->ResizeMaps();
    // A negative current index becomes 0, making this session current; an existing current session
    // stays.
    mSessions->SetCurrentEntry(std::max(0, mSessions->CurrentIndex()));
    mCharts->RedrawCharts();
    w.DataViewCanvas1()->RefreshNow(true);
    map->show();
    w.PositionController()->DoValueChanged();
    if (firstSession) {
        // Maximised after the views are filled, and only for the first session.
        w.setWindowState(w.windowState() | Qt::WindowMaximized);
    }
}

// Settings are saved and the row and cache entry removed while the index still names the session;
// only then does the pair leave the set.
void DisplayWindowProxy::RemoveData() {
    DisplayWindow& w = window();
    const int32_t removed = mSessions->CurrentIndex();
    mSessions->SaveSettings(removed);
    mTable->RemoveRow(removed);
    mMapArea->Cache().Remove(removed);
    mMapArea->Cache().ClearAll();
    const MapSessionEntryPair pair = mSessions->Remove(removed);
    // The end time is recomputed from the remaining sessions; with none left, playback and zoom
    // are disabled.
    w.PositionController()->SetEndTime(mSessions->LongestDuration());
    if (mSessions->Count() == 0) {
        w.PositionController()->setEnabled(false);
        w.ZoomSlider()->setEnabled(false);
    }
    // The map is closed after it has left the set; the remaining maps then retile.
    pair.mMap->Close();
    mMapArea->ResizeMaps();
    w.DataViewCanvas1()->RefreshNow(true);
    w.PositionController()->DoValueChanged();
}

void DisplayWindowProxy::CurrentEntryChanged(int previous, int current) {
    // Redraws the map that lost current status and the one that gained it; an index outside the
    // set, such as -1 or a removed session's, is skipped.
    for (const int index : {previous, current}) {
        if (index >= 0 && index < mSessions->Count()) {
            mSessions->At(index).mMap->DrawArea()->RefreshNow(true);
        }
    }
    window().DataViewCanvas1()->RefreshColumn(DataViewColumnCodes::kMark);
    mCharts->RedrawCharts();
}

void DisplayWindowProxy::Retitle(int index, const QString& title) {
    mSessions->At(index).mMap->SetHelpTag(SessionMaps::HelpTag(title));
    mTable->SetTitle(index, title);
    // The window title follows a session's title only while it is the sole session.
    if (mSessions->Count() == 1) {
        window().setWindowTitle(title);
    }
}

double DisplayWindowProxy::CalcBeaconTimes(double time, std::vector<double>& times) {
    std::vector<BehindTimes::Session> sessions;
    // Each session contributes its point at the given time, or its last point once the time is
    // past its end. A session with no last point is pushed default-constructed, keeping entries
    // aligned with session indices.
    for (const MapSessionEntryPair& pair : mSessions->Pairs()) {
        const std::optional<DataPoint> last = pair.mSessionEntry->GetLastPoint();
        std::optional<DataPoint> point = pair.mSessionEntry->GetTimePoint(time);
        if (!point) {
            point = last;
        }
        BehindTimes::Session session;
        if (last) {
            session = {point->time, point->distance, last->time, last->distance};
        }
        sessions.push_back(session);
    }
    return BehindTimes::Calc(time, sessions, times);
}

void DisplayWindowProxy::PositionControllerValueChanged() {
    const double time = window().PositionController()->CurTime();
    std::vector<double> times;
    // Each row shows its time minus the returned reference: times 62.0 and 60.5 with reference
    // 60.5 give 1.5 and 0.0.
    const double reference = CalcBeaconTimes(time, times);
    for (int32_t i = 0; i < mSessions->Count(); ++i) {
        SessionEntry& entry = *mSessions->Session(i);
        // A session without computed points keeps its row as it was.
        if (const auto readout =
                PlaybackReadout::RowAt(entry, time, PlaybackReadout::PastTheEnd::HoldLastPoint)) {
            mTable->SetColumnText(i, *readout, times[static_cast<size_t>(i)] - reference,
                                  PlaybackReadout::SegmentTime(entry, time));
        }
    }
    mCharts->FollowPlayback(time);
    mMapArea->FollowPlayback(time);
}

void DisplayWindowProxy::MenuHandleSessionTimeChange(const std::shared_ptr<SessionEntry>& entry) {
    DisplayWindow& w = window();
    // The end time is recomputed before the lookup, so it follows the new length even when the
    // session has no row here.
    w.PositionController()->SetEndTime(mSessions->LongestDuration());
    const int32_t index = mSessions->IndexOfSession(entry);
    Debugging::Assert(index >= 0, QStringLiteral("curEntryIdx < UBound(mMapSessionEntryPairs)"),
                      QStringLiteral("curEntryIdx > UBound(mMapSessionEntryPairs)"),
                      QStringLiteral("DisplayWindowProxy.MenuHandleSessionTimeChange"));
    // A session of another window has no row, cache entry or map here.
    if (index < 0) {
        return;
    }
    // The row is refilled at the current playback time and the map refitted before the charts
    // redraw.
    mTable->RefillRow(index, *entry, w.PositionController()->CurTime());
    mMapArea->Refit(index);
    mCharts->RedrawCharts();
}
