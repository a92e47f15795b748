#pragma once

#include "analysis/SessionEntry.h"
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
// The chart holds no data: everything comes through the owner's slots, asked while drawing. A slot that is
// not set answers 0, 0.0, false, an empty text or nothing. The owner sets the slots, then calls Open (or
// shows the chart, which opens it), and after any change of the data calls RefreshNow (or Rescale when the
// end time changed).
class StripCanvas : public QWidget {
    Q_OBJECT
public:
    using Samples = SessionEntry::SampleArrayPtr;

    struct Owner {
        // The samples of session index, in time order (null: none).
        std::function<Samples(int index)> GetBareDataPoints;
        // The rpm drawn at an "RPM" strip's full scale.
        std::function<int32_t(int index)> GetCarRedline;
        std::function<int(void)> GetCurrentEntryIndex;
        // The time of the red cursor, seconds.
        std::function<double()> GetCurrentTimeInSession;
        // The time at the right end of the chart at zoom 100.
        std::function<double()> GetEndTimeInSession;
        // Largest magnitudes of the session: longitudinal g, lateral g, speed (mph), vertical g.
        std::function<double(int index)> GetMaxAccel;
        std::function<double(int index)> GetMaxCornering;
        std::function<double(int index)> GetMaxSpeed;
        std::function<double(int index)> GetMaxVertical;
        std::function<int()> GetNumSessionEntries;
        // The strips' quantities, asked once when the chart opens.
        std::function<QString()> GetStripBotName;
        std::function<QString()> GetStripMidName;
        std::function<QString()> GetStripTopName;
        // Added to a label's position when the chooser is placed and to the pointer while it is shown. The
        // chooser is a child of the strips here, so an owner normally leaves this unset.
        std::function<std::optional<QPoint>()> GetTopLeftOffset;
        // The full height the strips are laid out for, bottom bar included, whatever the current height.
        std::function<int()> GetUltimateHeight;
        // Drawn last, over the strips; and first, on the white ground under them.
        std::function<void(QPainter& g)> Overpaint;
        std::function<void(QPainter& g)> Underpaint;
        // A quantity was chosen for a strip.
        std::function<void(const QString& name)> StripBottomChanged;
        std::function<void(const QString& name)> StripMidChanged;
        std::function<void(const QString& name)> StripTopChanged;
        // True to draw the red time cursor.
        std::function<bool()> WantCurrentTimePosition;
    };

    explicit StripCanvas(QWidget* parent = nullptr);
    ~StripCanvas() override;

    Owner& owner() { return mOwner; }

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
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

    void DrawData(QPainter& g);
    IntRect drawStrip(QPainter& g, const QString& name, const Strip& strip, const Samples& samples, double scale,
                      bool first);
    void drawGrid(QPainter& g, const StripScale& rows, const Strip& strip);

    Owner mOwner;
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
