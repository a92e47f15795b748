#pragma once

#include "app/MenuEnablingWindow.h"
#include "charts/PlayController.h"
#include "map/MapSessionWindow.h"
#include "platform/FolderItem.h"

#include <QMainWindow>

#include <memory>

class AccelData;
class SessionEntry;
class DataViewCanvas;
class DisclosureTriangle;
class DisplayWindowProxy;
class G_GCircleCanvas;
class MiniSlider;
class QScrollBar;
class QTimer;
class StripCanvas;

// The document window of one opened session file: the data table across the top, under it the table's scroll
// bar, the playback bar and the triangle that opens the chart panel (strip chart and g-g plot), then the area
// holding one track map per session, and the zoom slider in the bottom-left corner. The window keeps no
// session data: it owns its controller and hands it every event; the controller reaches the controls through
// the accessors, named like the controls. Positions are those of an 800 x 500 content area; controls keep
// their distances to the edges they are locked to.
class DisplayWindow final : public QMainWindow, public MenuEnablingWindow, public MapSessionWindow {
    Q_OBJECT
public:
    // Builds the window for a session just read and its file (nil for a tutorial session), hidden; the
    // caller shows it. Raises what adding the first session raises.
    DisplayWindow(std::shared_ptr<AccelData> data, const FolderItem& file);
    ~DisplayWindow() override;

    DisplayWindowProxy& GetProxy() const { return *mDisplayWindowProxy; }
    // Once closed the window hands its controller nothing more, and its views' questions get no answers.
    bool IsClosed() const { return mClosed || !mDisplayWindowProxy; }

    // The clock the playback bars of windows made from now on step by; the steady clock when empty.
    static void SetPlaybackClock(PlayController::Clock clock);

    DataViewCanvas* DataViewCanvas1() const { return mDataViewCanvas1; }
    QWidget* DisplayEnclosure() const { return mDisplayEnclosure; }
    StripCanvas* StripCanvas1() const { return mStripCanvas1; }
    G_GCircleCanvas* GCircleCanvas1() const { return mGCircleCanvas1; }
    QWidget* MapArea() const { return mMapArea; }
    QWidget* EraseBackgroundCanvas() const { return mEraseBackgroundCanvas; }
    QScrollBar* DataViewScroll() const { return mDataViewScroll; }
    DisclosureTriangle* DiscloseAddlInfo() const { return mDiscloseAddlInfo; }
    PlayController* PositionController() const { return mPositionController; }
    QWidget* ScrollBarBottomLine() const { return mScrollBarBottomLine; }
    QWidget* ZoomSmallImage() const { return mZoomSmallImage; }
    MiniSlider* ZoomSlider() const { return mZoomSlider; }
    QWidget* ZoomLargeImage() const { return mZoomLargeImage; }
    QTimer* AnimationTimer() const { return mAnimationTimer; }

    // The content area (below the menu bar) in window terms.
    // The content area on the screen.
    QRect ContentRect() const;
    int ContentWidth() const;
    int ContentHeight() const;
    void SetContentHeight(int height);
    // A control's top or left in content-area coordinates, whatever its parent.
    int WindowTop(const QWidget* control) const;
    int WindowLeft(const QWidget* control) const;
    // Brings the controls of a window not yet shown to the places their edge locks give them now; Qt holds a
    // hidden control's resize until it shows.
    void SettleLayout();
    // Keeps or frees a control's distance to its parent's bottom edge.
    bool LockBottom(QWidget* control) const;
    void SetLockBottom(QWidget* control, bool locked);

    void EnableMenuItems() override;

    // What the track maps' buttons ask of their window.
    void MapShowFirstHelp(const QString& topic) override;
    void MapStopPlaying() override;
    void MapEditStartEnd(const std::shared_ptr<SessionEntry>& entry) override;
    void MapSessionTimeChanged(const std::shared_ptr<SessionEntry>& entry) override;
    void MapRescaleStripChart() override;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The table's scroll bar: the wheel scrolls it sideways only, and is always taken.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    // Moves the window, and shrinks it where it must, into its screen's available area.
    void QueueFitIntoScreen();
    void BindEvents();
    static PlayController::Clock& playbackClock();
    // Runs a controller operation at Qt's edge; nothing once the window has closed.
    template <class Body> void forward(Body&& body);
    template <class R, class Body> R answer(Body&& body, R fallback = R{});

    std::unique_ptr<DisplayWindowProxy> mDisplayWindowProxy;
    bool mClosed = false;

    DataViewCanvas* mDataViewCanvas1 = nullptr;
    QWidget* mDisplayEnclosure = nullptr;
    StripCanvas* mStripCanvas1 = nullptr;
    G_GCircleCanvas* mGCircleCanvas1 = nullptr;
    QWidget* mMapArea = nullptr;
    QWidget* mEraseBackgroundCanvas = nullptr;
    QScrollBar* mDataViewScroll = nullptr;
    DisclosureTriangle* mDiscloseAddlInfo = nullptr;
    PlayController* mPositionController = nullptr;
    QWidget* mScrollBarBottomLine = nullptr;
    QWidget* mZoomSmallImage = nullptr;
    MiniSlider* mZoomSlider = nullptr;
    QWidget* mZoomLargeImage = nullptr;
    QTimer* mAnimationTimer = nullptr;
};
