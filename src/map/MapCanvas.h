#pragma once

#include "analysis/SessionEntry.h"
#include "core/Point2D.h"
#include "map/MapCar.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class DblBfrCanvas;
class MapButtonRow;
class MapHover;
class MapProvider;
class MapSessionWindow;
class QPainter;
class QScrollBar;
class QToolButton;
class TrackPicture;

// The track map of one session in a session window: a thin canvas over small parts, the row of buttons
// (MapButtonRow), a double-buffered drawing area with two scroll bars, the hover readout (MapHover), the
// car's hooks and marker (MapCar) and the picture of the part of the session's track in view (TrackPicture).
// It owns no session data: it asks its owner, the MapProvider, for
// the session, the file, the playback time and the overlays. The owner drives it:
// SetProvider and the car delegates before it is shown, then FillVisibleArea, SetZoom,
// CenterOnPoint, Resize and SetHScrollLeftIndent as the window tiles and zooms its maps,
// and DrawArea()->RefreshNow(true) at every new playback position (a repaint from the
// cached map picture). Main thread only.
class MapCanvas : public QWidget {
    Q_OBJECT
public:
    // The car hooks' context and delegates (MapCar).
    using CarContext = MapCar::Context;
    using GetCurrentCarDelegate = MapCar::GetDelegate;
    using ChangeCurrentCarDelegate = MapCar::ChangeDelegate;

    // The design size; the window sizes the map with Resize.
    static constexpr int32_t kDesignWidth = 350;
    static constexpr int32_t kDesignHeight = 204;

    explicit MapCanvas(QWidget* parent = nullptr);
    ~MapCanvas() override;

    // Set-up by the owner, before the map is shown.
    void SetProvider(MapProvider* provider);
    MapProvider* Provider() const { return mMapProvider; }
    void SetHelpTag(const QString& text);
    // The car: its hooks (set up by the owner) and the Car button's choice.
    MapCar& Car() { return *mCar; }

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
    void RenameButton_Action();

    // The hover readout, which the drawing area's pointer events and overpaint drive.
    const MapHover& Hover() const { return *mHover; }
    // The cached map picture, the visible part of the track (TrackPicture): nothing when the
    // next paint draws it; a null image when it could not be allocated.
    std::optional<QImage> MapPicture() const;
    // The drawing area's paint: the track from its picture, the provider's overlays, the car marker.
    void DrawArea_Paint(QPainter& g);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ArrangeButtons();
    void SetScrollRanges(const RealRect& area);
    void LayoutChildren();
    std::shared_ptr<SessionEntry> ProviderSession();
    void ChangeKeptRange(
        const std::function<void(MapSessionWindow&, const std::shared_ptr<SessionEntry>&)>& change);

    QScrollBar* mVScroll = nullptr;
    QScrollBar* mHScroll = nullptr;
    DblBfrCanvas* mDrawArea = nullptr;
    std::unique_ptr<MapButtonRow> mButtons;
    std::unique_ptr<MapHover> mHover;
    std::unique_ptr<MapCar> mCar;
    std::unique_ptr<TrackPicture> mTrack;
    bool mInResize = false;
    MapProvider* mMapProvider = nullptr;
    QSize mLaidOutSize;
};
