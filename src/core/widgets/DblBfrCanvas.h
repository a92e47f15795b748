#pragma once

#include <QImage>
#include <QWidget>

#include <functional>
#include <mutex>
#include <optional>

class QPainter;

// The drawing control under every chart view: it keeps what its owner draws in a cached picture and repaints
// the screen from it, so a plain repaint costs one picture copy. The owner draws again only after the cache
// was dropped (RefreshNow(true)) or when the wanted picture size changed. The owner is a subclass, which
// overrides the protected event methods, or the widget holding an instance, which sets the slots of
// events(); an event nobody answers gives 0, an empty picture or nothing. The owner may also hand back a
// cut-down picture to show (ClipPict) and draw marks over the shown picture that are never cached
// (Overpaint).
class DblBfrCanvas : public QWidget {
    Q_OBJECT
public:
    // The events of a canvas used without a subclass. Coordinates are the canvas's own.
    struct Events {
        // The full picture (still drawn) and the control's width and height; the picture to show instead, or
        // nothing to show the full picture.
        std::function<std::optional<QImage>(const QImage& full, int width, int height)> ClipPict;
        // The size of the full drawing; 0 means the control's size.
        std::function<int()> GetImageHeight;
        std::function<int()> GetImageWidth;
        // Drawn over the shown picture on every paint, never cached.
        std::function<void(QPainter& g)> Overpaint;
        // The full drawing, into the cached picture (or onto the screen when there is none).
        std::function<void(QPainter& g)> Paint;
        // True to receive the drag and the release of this press.
        std::function<bool(int x, int y)> MouseDown;
        std::function<void(int x, int y)> MouseDrag;
        std::function<void(int x, int y)> MouseUp;
        // The pointer moving over the control with no button down; entering and leaving it.
        std::function<void(int x, int y)> MouseMove;
        std::function<void()> MouseEnter;
        std::function<void()> MouseExit;
    };

    explicit DblBfrCanvas(QWidget* parent = nullptr);

    Events& events() { return mEvents; }

    // Repaint requests; the background is never erased first, whatever the flag says.
    void Refresh(bool eraseBackground = true);
    void RefreshRect(int x, int y, int width, int height, bool eraseBackground = true);
    // With clearCache, the next paint has the owner draw everything again; otherwise it copies the cache.
    void RefreshNow(bool clearCache);
    // With clearCache the whole cache goes, not only the rectangle.
    void RefreshRectNow(int x, int y, int width, int height, bool clearCache);
    // The owner's image width as it answers it; 0 when it does not answer (not replaced by the width).
    int ImageWidth();

    // Gives the painter of a picture the drawing state of g (font, pen), unless they are the same painter. An
    // empty font family becomes the application's font.
    static void PreparePictFromGraphics(QPainter& pict, const QPainter& g);

    // One paint onto g, as the paint event does it; for controls that Qt does not paint (no size) and for
    // rendering to a file.
    void PaintInto(QPainter& g);

protected:
    // The events, answered by the slots of events() unless a subclass overrides them.
    virtual std::optional<QImage> ClipPict(const QImage& full, int width, int height);
    virtual int GetImageHeight();
    virtual int GetImageWidth();
    virtual void Overpaint(QPainter& g);
    virtual void Paint(QPainter& g);
    virtual bool MouseDown(int x, int y);
    virtual void MouseDrag(int x, int y);
    virtual void MouseUp(int x, int y);
    virtual void MouseMove(int x, int y);
    virtual void MouseEnter();
    virtual void MouseExit();

    // Guards the cached pictures: a paint that finds it held draws nothing and asks to be painted again.
    std::mutex& CacheLock() { return mCacheLock; }

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void ClearCache();
    void paintLocked(QPainter& g);
    void rebuildFullImage(QPainter& g, int width, int height);

    Events mEvents;
    std::mutex mCacheLock;
    // Set while this canvas paints: a cache clearing asked from inside the paint waits for its end.
    bool mPainting = false;
    bool mClearAfterPaint = false;
    bool mTrackingPress = false;

    int mCachedClipHeight = 0;
    int mCachedClipWidth = 0;
    std::optional<QImage> mCachedClipImage;
    std::optional<QImage> mCachedFullImage;
    int mCachedImageHeight = 0;
    int mCachedImageWidth = 0;
    // The full picture of the last clearing, for the next rebuild of that size.
    QImage mSpareImage;
};
