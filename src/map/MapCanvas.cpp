/*
 * Builds one session's track map from a button row, a double-buffered draw area, two scroll bars
 * and a hover display, placed at a design size and shifted as the widget resizes. The session, its
 * file and its cached data are asked of the provider each time, so a map without a provider draws
 * nothing and its buttons do nothing. Scroll values are the draw area's offset into the session's
 * area, and each change repaints. Zoom, resize and the location toggle reset the ranges from the
 * session's new area.
 */
#include "map/MapCanvas.h"

#include "core/IntegerMath.h"
#include "core/widgets/DblBfrCanvas.h"
#include "map/MapButtonRow.h"
#include "map/MapCar.h"
#include "map/MapHover.h"
#include "map/MapProvider.h"
#include "map/MapSessionWindow.h"
#include "map/SessionFileMover.h"
#include "map/TrackPicture.h"
#include "platform/QtBoundary.h"

#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

// These set the bars' thickness, the offset on either axis within which CenterOnPoint leaves the
// view still, and the shortest width the indented horizontal bar may keep.
constexpr int32_t kScrollBarSize = 16;
constexpr int32_t kCenterDeadZone = 10;
constexpr int32_t kMinimumHScrollWidth = 60;

} // namespace

MapCanvas::MapCanvas(QWidget* parent)
    : QWidget(parent) {
    resize(kDesignWidth, kDesignHeight);
    // This records the size the children were placed for; LayoutChildren shifts them by the
    // difference from it.
    mLaidOutSize = size();

    mVScroll = new QScrollBar(Qt::Vertical, this);
    mVScroll->setGeometry(335, 15, kScrollBarSize, 174);
    mHScroll = new QScrollBar(Qt::Horizontal, this);
    mHScroll->setGeometry(-1, 189, 337, kScrollBarSize);
    for (QScrollBar* bar : {mVScroll, mHScroll}) {
        // The range stays empty until a session's area sets it in SetScrollRanges.
        bar->setRange(0, 0);
        bar->setSingleStep(1);
        bar->setPageStep(1);
        bar->setTracking(true);
        connect(bar, &QScrollBar::valueChanged, this,
                QtBoundary::Slot([this] { mDrawArea->RefreshNow(true); }));
    }

    mDrawArea = new DblBfrCanvas(this);
    mDrawArea->setGeometry(0, MapButtonRow::kHeight, 335, 172);
    mDrawArea->setMouseTracking(true);
    mDrawArea->setFocusPolicy(Qt::NoFocus);
    mHover = std::make_unique<MapHover>(*mDrawArea, *mHScroll, *mVScroll);
    DblBfrCanvas::Events& events = mDrawArea->events();
    events.Paint = [this](QPainter& g) { DrawArea_Paint(g); };
    events.Overpaint = [this](QPainter& g) { mHover->Overpaint(g); };
    events.MouseEnter = [this] {
        if (const std::shared_ptr<SessionEntry> entry = ProviderSession()) {
            mHover->Enter(entry->GetPoints());
        }
    };
    events.MouseExit = [this] { mHover->Exit(); };
    events.MouseMove = [this](int x, int y) { mHover->Move(x, y); };

    mButtons = std::make_unique<MapButtonRow>(*this);
    mCar = std::make_unique<MapCar>();
    mTrack = std::make_unique<TrackPicture>();

    // Queued, so that the work (a modal dialog, a wait for the session's rebuild) runs
    // after the button's own event, and not at all once the map is gone.
    const auto queue = [this](QToolButton* button, void (MapCanvas::*action)()) {
        connect(button, &QToolButton::clicked, this, QtBoundary::Slot([this, action] { (this->*action)(); }),
                Qt::QueuedConnection);
    };
    queue(mButtons->AutoCrop(), &MapCanvas::AutoCropButton_Action);
    queue(mButtons->EditStartEnd(), &MapCanvas::EditStartEndButton_Action);
    queue(mButtons->ShowRealLocation(), &MapCanvas::ShowRealLocation_Action);
    queue(mButtons->Rename(), &MapCanvas::RenameButton_Action);
    connect(mButtons->Car(), &QToolButton::clicked, this, QtBoundary::Slot([this] { mCar->Choose(0); }),
            Qt::QueuedConnection);
}

MapCanvas::~MapCanvas() = default;

// ---- Set-up -------------------------------------------------------------------------

void MapCanvas::SetProvider(MapProvider* provider) {
    mMapProvider = provider;
    ArrangeButtons();
}

void MapCanvas::SetHelpTag(const QString& text) {
    mHover->SetHelpTag(text);
}

std::shared_ptr<SessionEntry> MapCanvas::ProviderSession() {
    return mMapProvider ? mMapProvider->MapProviderGetSessionEntry(*this) : nullptr;
}

void MapCanvas::ArrangeButtons() {
    const std::shared_ptr<SessionEntry> entry = ProviderSession();
    // Real Pos. needs location data, and Rename needs a session file that is not null.
    mButtons->Arrange(entry && entry->HasLocationData(),
                      mMapProvider && !mMapProvider->MapProviderGetSessionFile(*this).IsNull(), width());
}

// ---- Fitting, zoom, scrolling -------------------------------------------------------

void MapCanvas::SetScrollRanges(const RealRect& area) {
    const int32_t w = mDrawArea->width();
    const int32_t h = mDrawArea->height();
    // A page is the view less 40 px, at least 1, and the maximum is how far the area reaches past
    // the view, truncated. An area 1000.7 wide in a 335 px view scrolls 0 to 665 with a page of
    // 295.
    mHScroll->setPageStep(std::max(1, w - 40));
    mHScroll->setMaximum(IntegerMath::ITrunc(std::max(0.0, area.width - w)));
    mVScroll->setPageStep(std::max(1, h - 40));
    mVScroll->setMaximum(IntegerMath::ITrunc(std::max(0.0, area.height - h)));
}

void MapCanvas::FillVisibleArea() {
    const std::shared_ptr<SessionEntry> entry = ProviderSession();
    if (!entry) {
        return;
    }
    // The session is fitted to the draw area first, since its new area sets the scroll ranges. The
    // picture and the provider's data are dropped before the repaint.
    entry->Resize(mDrawArea->width(), mDrawArea->height());
    SetScrollRanges(entry->Area());
    ClearCache();
    mDrawArea->RefreshNow(true);
}

void MapCanvas::SetZoom(double percent) {
    const std::shared_ptr<SessionEntry> entry = ProviderSession();
    if (!entry) {
        return;
    }
    entry->SetZoom(percent);
    SetScrollRanges(entry->Area());
    mTrack->Drop();
    mDrawArea->RefreshNow(true);
}

void MapCanvas::CenterOnPoint(const Point2D& point) {
    // These targets put the point mid-view: a point at (500, 300) in a 335 × 172 area aims for
    // (333, 214).
    const int32_t tx = point.X - mDrawArea->width() / 2;
    const int32_t ty = point.Y - mDrawArea->height() / 2;
    // Within 10 px on both axes the view stays, so small moves of the point do not scroll the map.
    if (std::abs(tx - mHScroll->value()) <= kCenterDeadZone &&
        std::abs(ty - mVScroll->value()) <= kCenterDeadZone) {
        return;
    }
    // The upper bound is kept at least the minimum, as std::clamp needs low not above high.
    mHScroll->setValue(
        std::clamp(tx, mHScroll->minimum(), std::max(mHScroll->minimum(), mHScroll->maximum())));
    mVScroll->setValue(
        std::clamp(ty, mVScroll->minimum(), std::max(mVScroll->minimum(), mVScroll->maximum())));
}

void MapCanvas::Resize(int32_t width, int32_t height) {
    // The flag keeps resizeEvent from filling the area as well; it is filled once below, after the
    // children have their places.
    mInResize = true;
    resize(width, height);
    // A hidden widget gets its resize event only when shown: lay the children out now.
    LayoutChildren();
    mInResize = false;
    FillVisibleArea();
}

void MapCanvas::SetHScrollLeftIndent(int32_t indent) {
    const int32_t rightEnd = mHScroll->x() + mHScroll->width();
    // The indent is clamped so the bar keeps at least 60 px, and its width then runs up to the
    // vertical bar's left edge.
    indent = indent < 0 ? 0 : std::min(indent, rightEnd - kMinimumHScrollWidth);
    if (indent != mHScroll->x()) {
        mHScroll->setGeometry(indent, mHScroll->y(), mVScroll->x() - indent, mHScroll->height());
    }
}

// The children keep their distances to the edges they are locked to: the drawing area
// to all four, the scroll bars to the right (vertical) and bottom (horizontal) and the
// blank part of the button row to the right.
void MapCanvas::LayoutChildren() {
    const QSize now = size();
    const int32_t dw = now.width() - mLaidOutSize.width();
    const int32_t dh = now.height() - mLaidOutSize.height();
    mLaidOutSize = now;
    if (dw == 0 && dh == 0) {
        return;
    }
    const auto grow = [](QWidget* w, int32_t dx, int32_t dy, int32_t dwidth, int32_t dheight) {
        const QRect r = w->geometry();
        w->setGeometry(r.x() + dx, r.y() + dy, r.width() + dwidth, r.height() + dheight);
    };
    // Growing 30 px wider moves the vertical bar 30 right and widens the horizontal bar, draw area
    // and blank strip by 30.
    grow(mButtons->BlankArea(), 0, 0, dw, 0);
    grow(mVScroll, dw, 0, 0, dh);
    grow(mHScroll, 0, dh, dw, 0);
    grow(mDrawArea, 0, 0, dw, dh);
}

void MapCanvas::resizeEvent(QResizeEvent* event) {
    QtBoundary::Run([this] {
        // This is compared before LayoutChildren updates mLaidOutSize, after which the two would
        // always match.
        const bool changed = size() != mLaidOutSize;
        LayoutChildren();
        if (changed && !mInResize) {
            FillVisibleArea();
        }
    });
    QWidget::resizeEvent(event);
}

void MapCanvas::showEvent(QShowEvent* event) {
    QtBoundary::Run([this] { ArrangeButtons(); });
    QWidget::showEvent(event);
}

// ---- Caches and repaint -------------------------------------------------------------

void MapCanvas::ClearCache() {
    mTrack->Drop();
    if (mMapProvider) {
        // The provider's cached data for this map's session is cleared too; with no session the
        // provider is given null.
        mMapProvider->MapProviderClearCacheData(*this, ProviderSession());
    }
}

void MapCanvas::RefreshNow() {
    ClearCache();
    mDrawArea->RefreshNow(true);
    update();
}

void MapCanvas::Close() {
    // deleteLater defers the deletion to the event loop, so code still running on this map
    // finishes first.
    hide();
    setParent(nullptr);
    deleteLater();
}

// ---- Painting -----------------------------------------------------------------------

std::optional<QImage> MapCanvas::MapPicture() const {
    return mTrack->Picture();
}

void MapCanvas::DrawArea_Paint(QPainter& g) {
    const std::shared_ptr<SessionEntry> entry = ProviderSession();
    if (!entry) {
        return;
    }
    // The picture, the provider's embellishments and the marker all draw at this offset into the
    // track area.
    const QPoint scroll(mHScroll->value(), mVScroll->value());
    mTrack->Paint(g, *entry, mDrawArea->size(), mDrawArea->devicePixelRatioF(), scroll);
    mMapProvider->MapProviderEmbellishSession(*this, g, entry, scroll.x(), scroll.y());
    const double t = mMapProvider->MapProviderGetMarkerTime();
    if (const std::optional<DataPoint> m = entry->GetTimePoint(t)) {
        MapCar::DrawMarker(g, *m, t, mMapProvider->MapProviderIsCurrentEntry(*this), scroll);
    }
}

// ---- Buttons ------------------------------------------------------------------------

void MapCanvas::AutoCropButton_Action() {
    ChangeKeptRange(
        [](MapSessionWindow&, const std::shared_ptr<SessionEntry>& entry) { entry->AutoCrop(true); });
}

void MapCanvas::EditStartEndButton_Action() {
    ChangeKeptRange([](MapSessionWindow& window, const std::shared_ptr<SessionEntry>& entry) {
        window.MapEditStartEnd(entry);
    });
}

// Inside a session window only: the first-time help, playback stopped, the change, then
// the window follows the session's new range (also when the editor was cancelled).
void MapCanvas::ChangeKeptRange(
    const std::function<void(MapSessionWindow&, const std::shared_ptr<SessionEntry>&)>& change) {
    const std::shared_ptr<SessionEntry> entry = ProviderSession();
    // Only a map inside a session window changes the kept range; elsewhere these buttons do
    // nothing.
    auto* window = dynamic_cast<MapSessionWindow*>(this->window());
    if (!entry || !window) {
        return;
    }
    window->MapShowFirstHelp(QStringLiteral("autocrop"));
    window->MapStopPlaying();
    // The change can run a modal editor, during which this map may be deleted.
    const QPointer<MapCanvas> self(this);
    change(*window, entry);
    if (!self) {
        return; // the session went with its map while the editor was open
    }
    // The local entry keeps the session alive across the change, so it is still valid here.
    window->MapSessionTimeChanged(entry);
    window->MapRescaleStripChart();
}

void MapCanvas::ShowRealLocation_Action() {
    const std::shared_ptr<SessionEntry> entry = ProviderSession();
    if (!entry) {
        return;
    }
    // The toggle's state after the click is applied, and the session rebuilds its area for the
    // draw area's size, so ranges and caches follow.
    entry->SetUseLocationData(mButtons->ShowRealLocation()->isChecked(), mDrawArea->width(), mDrawArea->height());
    SetScrollRanges(entry->Area());
    ClearCache();
    mDrawArea->RefreshNow(true);
}

void MapCanvas::RenameButton_Action() {
    if (!mMapProvider) {
        return;
    }
    const FolderItem file = mMapProvider->MapProviderGetSessionFile(*this);
    if (file.IsNull()) {
        return;
    }
    SessionFileMover::Rename(*this, file);
}

// ---- Child controls -----------------------------------------------------------------

QWidget* MapCanvas::BlankAreaCanvas() const {
    return mButtons->BlankArea();
}

QToolButton* MapCanvas::AutoCropButton() const {
    return mButtons->AutoCrop();
}

QToolButton* MapCanvas::EditStartEndButton() const {
    return mButtons->EditStartEnd();
}

QToolButton* MapCanvas::ShowRealLocation() const {
    return mButtons->ShowRealLocation();
}

QToolButton* MapCanvas::CarButton() const {
    return mButtons->Car();
}

QToolButton* MapCanvas::RenameButton() const {
    return mButtons->Rename();
}
