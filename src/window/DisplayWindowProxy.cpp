#include "window/DisplayWindowProxy.h"

#include "analysis/CarGearingInfo.h"
#include "app/AppProxy.h"
#include "app/Menus.h"
#include "app/WindowMenuItem.h"
#include "charts/G_GCircleCanvas.h"
#include "charts/PlayController.h"
#include "charts/StripCanvas.h"
#include "core/NotificationCenter.h"
#include "map/MapCache.h"
#include "map/MapCanvas.h"
#include "platform/RuntimeException.h"
#include "table/DataViewCanvas.h"
#include "window/DisplayWindow.h"
#include "window/SessionViewSettings.h"
#include "window/WindowHelp.h"

#include <QScrollBar>

namespace {

const QString kFileMoved = QStringLiteral("FileMovedNotification");

} // namespace

DisplayWindowProxy::DisplayWindowProxy(DisplayWindow& window)
    : mDisplayWindow(&window), mMapCache(std::make_unique<MapCache>()) {
    // The table shows its title row and exactly one session row; everything below moves up under it.
    DataViewCanvas* table = window.DataViewCanvas1();
    const int32_t delta = table->TitleHeight() + table->RowHeight() - table->height();
    table->resize(table->width(), table->height() + delta);
    QWidget* enclosure = window.DisplayEnclosure();
    enclosure->setGeometry(enclosure->x(), enclosure->y() + delta, enclosure->width(),
                           enclosure->height() - delta);
    NotificationCenter::Common().Add(
        NotificationCenter::Handler(this, &DisplayWindowProxy::MapProviderSetSessionFile), kFileMoved);
}

DisplayWindowProxy::~DisplayWindowProxy() {
    // A window that never closed (its construction failed) still leaves the lists it joined.
    if (mDisplayWindow) {
        NotificationCenter::Common().Remove(
            NotificationCenter::Handler(this, &DisplayWindowProxy::MapProviderSetSessionFile), kFileMoved);
        if (AppProxy* app = AppProxy::instance()) {
            app->PrefsChangeHandlerRemove(this);
        }
    }
}

DisplayWindow& DisplayWindowProxy::window() const {
    if (!mDisplayWindow) {
        throw NilObjectException(QStringLiteral("The session window has closed"));
    }
    return *mDisplayWindow;
}

int32_t DisplayWindowProxy::IndexOfMap(const MapCanvas& map) const {
    for (size_t i = 0; i < mMapSessionEntryPairs.size(); ++i) {
        if (mMapSessionEntryPairs[i].mMap == &map) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

void DisplayWindowProxy::Init(std::shared_ptr<AccelData> data, const FolderItem& file) {
    DisplayWindow& w = window();
    w.SettleLayout();
    QWidget* mapArea = w.MapArea();
    mMapAreaBottomDiff = w.ContentHeight() - (w.WindowTop(mapArea) + mapArea->height());
    AddData(std::move(data), file);
    DataViewCanvas* table = w.DataViewCanvas1();
    w.DataViewScroll()->setMaximum(std::max(0, table->ImageWidth() - table->width()));
    w.DataViewScroll()->setPageStep(table->width() - 20);
    mOldWindowWidth = w.ContentWidth();
}

void DisplayWindowProxy::HandleOpen() {
    DisplayWindow& w = window();
    windowMenuItem = new WindowMenuItem();
    windowMenuItem->windowToSelect = &w;
    Menus::Shared().mWindowsMenu->Append(windowMenuItem);
    WindowHelp::DoFirstHelp(QStringLiteral("session_window"));
    AppProxy::instance()->PrefsChangeHandlerAdd(this);
    w.StripCanvas1()->resize(w.StripCanvas1()->width(), 1);
    w.GCircleCanvas1()->resize(w.GCircleCanvas1()->width(), 1);
}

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
    if (windowMenuItem) {
        windowMenuItem->SetChecked(false);
    }
}

void DisplayWindowProxy::HandleRestore() {
    if (mMinimized) {
        mMinimized = false;
    } else {
        mMaximized = false;
    }
}

void DisplayWindowProxy::SaveSettings(const MapSessionEntryPair& pair) {
    if (!pair.mFolderItem.IsNull()) {
        AppProxy::instance()->SetSettingsForSessionFile(pair.mFolderItem,
                                                        SessionViewSettings::Write(*pair.mSessionEntry));
    }
}

void DisplayWindowProxy::HandleClose() {
    window().PositionController()->StopPlaying();
    for (const MapSessionEntryPair& pair : mMapSessionEntryPairs) {
        SaveSettings(pair);
    }
    HandleDeactivate();
    AppProxy::instance()->PrefsChangeHandlerRemove(this);
    NotificationCenter::Common().Remove(
        NotificationCenter::Handler(this, &DisplayWindowProxy::MapProviderSetSessionFile), kFileMoved);
    if (windowMenuItem) {
        Menus::Shared().mWindowsMenu->Remove(windowMenuItem);
        windowMenuItem->deleteLater();
        windowMenuItem = nullptr;
    }
    mDisplayWindow = nullptr;
}

void DisplayWindowProxy::PrefsStateChanged(QObject* sender) {
    if (sender == this) {
        return;
    }
    DisplayWindow& w = window();
    mMapCache->ClearAll();
    w.DataViewCanvas1()->RefreshNow(true);
    w.GCircleCanvas1()->RefreshNow(true);
    w.MapArea()->update();
    w.StripCanvas1()->RefreshNow();
    for (const MapSessionEntryPair& pair : mMapSessionEntryPairs) {
        pair.mMap->RefreshNow();
    }
}

namespace {

SessionEntry& carContext(const Value& userInfo) {
    const std::shared_ptr<SessionEntry> entry = userInfo.toObject<SessionEntry>();
    if (!entry) {
        throw TypeMismatchException(QStringLiteral("The car hook's context is not a session"));
    }
    return *entry;
}

} // namespace

void DisplayWindowProxy::ChangeCurrentCar(const Value& userInfo, std::shared_ptr<CarGearingInfo> car) {
    carContext(userInfo).SetCarEntry(std::move(car));
}

std::shared_ptr<CarGearingInfo> DisplayWindowProxy::GetCurrentCar(const Value& userInfo) {
    return carContext(userInfo).GetCarEntry();
}

void DisplayWindowProxy::SetCarEntry(std::shared_ptr<CarGearingInfo> car) {
    if (mCurrentEntry >= 0) {
        mMapSessionEntryPairs[mCurrentEntry].mSessionEntry->SetCarEntry(std::move(car));
    }
    HandleResized();
}
