#pragma once

#include "analysis/SessionEntry.h"
#include "analysis/ShownSessions.h"
#include "core/IntRect.h"

#include <QImage>
#include <QPoint>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class DblBfrCanvas;
class MiniSlider;
class QComboBox;
class QScrollBar;

// The strip chart: three strips stacked over one time axis, each showing one quantity ("RPM", "Speed",
// "Cornering", "Acceleration", "Total G"; "Vertical" only when stored) of every session its owner supplies,
// the current session last and in its own colour. Under the strips a 16-pixel bar holds the time-zoom slider
// between two zoom icons and a horizontal scroll bar. Hovering over a strip's label shows a chooser for that
// strip's quantity.
//
// The chart holds no data: it reads the sessions, the current one, the cursor time and the end time from its
// ShownSessions while drawing (none: empty strips), and asks the owner's few slots for the rest; a slot that
// is not set answers 0, an empty list or nothing. The owner sets both, then calls Open (or shows the chart,
// which opens it), and after any change of the data calls RefreshNow (or Rescale when the end time changed).
// A quantity chosen for a strip is reported with StripChosen.
class StripCanvas : public QWidget {
    Q_OBJECT
public:
    using Samples = SessionEntry::SampleArrayPtr;

    struct Owner {
        // The strips' quantities, top to bottom, asked once when the chart opens.
        std::function<QStringList()> GetStripNames;
        // Added to a label's position when the chooser is placed and to the pointer while it is shown. The
        // chooser is a child of the strips here, so an owner normally leaves this unset.
        std::function<std::optional<QPoint>()> GetTopLeftOffset;
        // The full height the strips are laid out for, bottom bar included, whatever the current height.
        std::function<int()> GetUltimateHeight;
        // Drawn last, over the strips; and first, on the white ground under them.
        std::function<void(QPainter& g)> Overpaint;
        std::function<void(QPainter& g)> Underpaint;
    };

    explicit StripCanvas(QWidget* parent = nullptr);
    ~StripCanvas() override;

    Owner& owner() { return mOwner; }
    // What the chart draws; it must outlive the chart or be replaced first. Null: nothing.
    void SetSessions(const ShownSessions* sessions) { mSessions = sessions; }
    // Whether the red time cursor is drawn at the playback time.
    void SetShowsTimeCursor(bool shows) { mShowsTimeCursor = shows; }
    bool ShowsTimeCursor() const { return mShowsTimeCursor; }

    // The chooser's rows: "RPM", "Speed", "Cornering", "Acceleration", "Total G".
    static QStringList RowNames();

    // Asks the owner for the strip names and sets the zoom to 100; runs once (at the first show at the
    // latest).
    void Open();

    // When true the strips are drawn once into a picture and copied from it on later paints.
    bool CacheImage = false;

    // Drops the strip picture; the next paint draws the strips again.
    void ClearCache();
    // Drops the strip picture and repaints.
    void RefreshNow();
    // Recomputes the zoom range and the scroll range from the end time and the width.
    void Rescale();
    // Scrolls so that image x 0 lies at content x offset; an unchanged scroll only redraws the cursor.
    void SetCurrentHOffset(int offset);
    // The content x of image x 0.
    int GetCurrentHOffset() const;
    // 1.0 when the whole time range fills the width.
    double GetCurrentHScale() const;
    MiniSlider* StripSlider() const { return mStripSlider; }

    // The strips' drawing area, the scroll bar and the chooser, for the owner's tests and renders.
    DblBfrCanvas* Content() const { return mContent; }
    QScrollBar* AreaScroller() const { return mAreaScroller; }
    QComboBox* StripPopup() const { return mStripPopup; }
    // The strip names, top to bottom, and the current session's label rectangles (the chooser's hot spots).
    const QStringList& StripNames() const { return mStripNames; }
    const std::vector<IntRect>& StripNameAreas() const { return mStripNameAreas; }
    // The samples the last drawing looked at, over all strips and sessions.
    int64_t SamplesVisited() const { return mSamplesVisited; }

signals:
    // The user chose a quantity for a strip (0 top, 1 middle, 2 bottom); the chart already shows it.
    void StripChosen(int strip, const QString& name);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Strip;
    struct StripScale;

    void layoutChildren();
    void updateZoomAndScroll(bool rescale);
    int ImageWidth() const;
    double endTime() const;
    void Content_Paint(QPainter& g);
    void Content_MouseMove(int x, int y);
    void StripPopup_Change();
    void StripSlider_ValueChanged();
    void AreaScroller_ValueChanged();
    void drawStrips(QPainter& g, int height);
    void drawSecondDots(QPainter& g, int offset, int imageWidth, int controlWidth, int plotHeight,
                        double end);

    void DrawData(QPainter& g);
    IntRect drawStrip(QPainter& g, const QString& name, const Strip& strip, const Samples& samples,
                      double scale, bool first);
    void drawGrid(QPainter& g, const StripScale& rows, const Strip& strip);

    Owner mOwner;
    const ShownSessions* mSessions = nullptr;
    bool mShowsTimeCursor = false;
    DblBfrCanvas* mContent;
    QComboBox* mStripPopup;
    MiniSlider* mStripSlider;
    QScrollBar* mAreaScroller;
    DblBfrCanvas* mSmallImage;
    DblBfrCanvas* mLargeImage;

    bool mOpened = false;
    std::optional<QImage> mImageCache;
    // A picture of the last size, kept for the next drawing instead of allocating one per refresh.
    QImage mSpareImage;
    int mPopupOverStrip = 0;
    std::vector<IntRect> mStripNameAreas;
    QStringList mStripNames;
    int64_t mSamplesVisited = 0;
};
