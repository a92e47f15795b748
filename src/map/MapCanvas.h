#pragma once

#include "analysis/SessionEntry.h"
#include "core/Delegate.h"
#include "core/Point2D.h"
#include "map/ScrolledPicture.h"
#include "map/TrackDrawing.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CarGearingInfo;
class DblBfrCanvas;
class MapButtonRow;
class MapHover;
class MapProvider;
class MapSessionWindow;
class QPainter;
class QScrollBar;
class QToolButton;

// The track map of one session in a session window: a row of buttons, a double-buffered
// drawing area with two scroll bars, and the cached picture of the visible part of the
// session's map at the current zoom (a scroll moves what is drawn and draws only the
// part scrolled into view). It owns no session data: it asks its owner, the MapProvider, for
// the session, the file, the playback time and the overlays. The owner drives it:
// SetProvider and the car delegates before it is shown, then FillVisibleArea, SetZoom,
// CenterOnPoint, Resize and SetHScrollLeftIndent as the window tiles and zooms its maps,
// and DrawArea()->RefreshNow(true) at every new playback position (a repaint from the
// cached map picture). Main thread only.
class MapCanvas : public QWidget {
    Q_OBJECT
public:
    // What the car hooks act on: the session whose car it is.
    struct CarContext {
        std::shared_ptr<SessionEntry> session;
    };
    // The session's car (never called by the map) and the change of car (from the Car
    // button, which is never shown), each with the context stored beside it.
    using GetCurrentCarDelegate = Delegate<std::shared_ptr<CarGearingInfo>(const CarContext& context)>;
    using ChangeCurrentCarDelegate =
        Delegate<void(const CarContext& context, std::shared_ptr<CarGearingInfo> car)>;

    // The design size; the window sizes the map with Resize.
    static constexpr int32_t kDesignWidth = 350;
    static constexpr int32_t kDesignHeight = 204;

    explicit MapCanvas(QWidget* parent = nullptr);
    ~MapCanvas() override;

    // Set-up by the owner, before the map is shown.
    void SetProvider(MapProvider* provider);
    MapProvider* Provider() const { return mMapProvider; }
    void SetHelpTag(const QString& text);
    void SetChangeCurrentCarDelegate(const ChangeCurrentCarDelegate& delegate, const CarContext& context);
    void SetGetCurrentCarDelegate(const GetCurrentCarDelegate& delegate, const CarContext& context);
    void UpdateCars();

    // Fits the session's track to the drawing area, sets the scroll ranges, drops the
    // cached pictures and repaints. Nothing without a provider or a session.
    void FillVisibleArea();
    // Zooms the session (percent, 100 = fitted), sets the scroll ranges, drops the map
    // picture and repaints; the fit stays.
    void SetZoom(double percent);
    // Scrolls so that the map point lies at the centre of the drawing area, as far as the
    // ranges allow; nothing when it already lies within 10 px of it on both axes.
    void CenterOnPoint(const Point2D& point);
    // Sizes the control and fits the map once.
    void Resize(int32_t width, int32_t height);
    // Moves the horizontal scroll bar's left end to x (0 .. its right end - 60), keeping
    // its right end at the vertical bar.
    void SetHScrollLeftIndent(int32_t indent);
    // Drops the map picture and has the provider drop what it keeps for this map.
    void ClearCache();
    // ClearCache, then repaints everything.
    void RefreshNow();
    // Evaluates the hover readout at the pointer's position.
    void DoMouseMove();
    // Removes the map from its window.
    void Close();

    // Child controls.
    QWidget* BlankAreaCanvas() const;
    QScrollBar* VScroll() const { return mVScroll; }
    QScrollBar* HScroll() const { return mHScroll; }
    DblBfrCanvas* DrawArea() const { return mDrawArea; }
    QToolButton* AutoCropButton() const;
    QToolButton* EditStartEndButton() const;
    QToolButton* ShowRealLocation() const;
    QToolButton* CarButton() const;
    QToolButton* RenameButton() const;

    // The buttons' actions (a click queues them, so that no dialog runs inside the
    // button's own event).
    void AutoCropButton_Action();
    void EditStartEndButton_Action();
    void ShowRealLocation_Action();
    void CarButton_Action(int32_t menuIndex);
    void RenameButton_Action();

    // The hover readout (MapHover): whether one is shown and the text it showed last.
    bool ReadoutShown() const;
    QString ReadoutText() const;
    // The pixel density of the map picture of the given size (in view pixels) on a screen of
    // screenRatio: the screen's, unless that picture would pass kMostPictureBytes; then the largest density
    // that stays within it, and never below 1.
    static qreal PictureRatio(QSize trackSize, qreal screenRatio);
    static constexpr qint64 kMostPictureBytes = 64LL * 1024 * 1024;
    // The cached map picture, the visible part of the track: nothing when the next paint
    // draws it; a null image when it could not be allocated.
    std::optional<QImage> MapPicture() const;

    // The drawing area's event answers.
    void DrawArea_Paint(QPainter& g);
    void DrawArea_Overpaint(QPainter& g);
    void DrawArea_MouseEnter();
    void DrawArea_MouseExit();
    void DrawArea_MouseMove(int32_t x, int32_t y);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ArrangeButtons();
    void SetScrollRanges(const RealRect& area);
    void LayoutChildren();
    std::shared_ptr<SessionEntry> ProviderSession();
    void DrawMarker(QPainter& g, SessionEntry& entry);
    void ChangeKeptRange(
        const std::function<void(MapSessionWindow&, const std::shared_ptr<SessionEntry>&)>& change);

    QScrollBar* mVScroll = nullptr;
    QScrollBar* mHScroll = nullptr;
    DblBfrCanvas* mDrawArea = nullptr;
    std::unique_ptr<MapButtonRow> mButtons;

    std::vector<std::shared_ptr<CarGearingInfo>> mCarGearingInfo;
    ChangeCurrentCarDelegate mChangeCurrentCarDelegate;
    CarContext mChangeCurrentCarDelegateParam;
    GetCurrentCarDelegate mGetCurrentCarDelegate;
    CarContext mGetCurrentCarDelegateParam;
    // The map picture: empty (the next paint draws it) or one slot, a null picture when
    // it could not be allocated.
    std::optional<ScrolledPicture> mImageCacheArr;
    bool mInResize = false;
    TrackDrawing::Options mLastOptions;
    MapProvider* mMapProvider = nullptr;
    std::unique_ptr<MapHover> mHover;
    QSize mLaidOutSize;
};
