#pragma once

#include "app/MenuEnablingWindow.h"
#include "platform/FolderItem.h"

#include <QMainWindow>

#include <memory>

class AccelData;
class DataViewCanvas;
class DisclosureTriangle;
class DisplayWindowProxy;
class EdgeLocks;
class G_GCircleCanvas;
class MiniSlider;
class PlayController;
class QScrollBar;
class QTimer;
class StripCanvas;

// The document window of one opened session file: the data table across the top, under it the table's scroll
// bar, the playback bar and the triangle that opens the chart panel (strip chart and g-g plot), then the area
// holding one track map per session, and the zoom slider in the bottom-left corner. The window keeps no session
// data: it owns its controller and hands it every event; the controller reaches the controls through the
// accessors, named like the controls. Positions are those of an 800 x 500 content area; controls keep their
// distances to the edges they are locked to.
class DisplayWindow final : public QMainWindow, public MenuEnablingWindow {
    Q_OBJECT
public:
    // Builds the window for a session just read and its file (nil for a tutorial session), hidden; the
    // caller shows it. Raises what adding the first session raises.
    DisplayWindow(std::shared_ptr<AccelData> data, const FolderItem& file);
    ~DisplayWindow() override;

    DisplayWindowProxy& GetProxy() const { return *mDisplayWindowProxy; }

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
    int ContentWidth() const;
    int ContentHeight() const;
    void SetContentHeight(int height);
    // A control's top or left in content-area coordinates, whatever its parent.
    int WindowTop(const QWidget* control) const;
    int WindowLeft(const QWidget* control) const;
    // Keeps or frees a control's distance to its parent's bottom edge.
    bool LockBottom(QWidget* control) const;
    void SetLockBottom(QWidget* control, bool locked);

    void EnableMenuItems() override;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateControls();
    void BindEvents();

    DisplayWindowProxy* mDisplayWindowProxy = nullptr;
    std::unique_ptr<EdgeLocks> mLocks;
    bool mActive = false;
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
