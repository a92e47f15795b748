#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <functional>
#include <optional>

class QPainter;

// The picture of the part of a map layer that a drawing area shows, at a pixel density of its own. The layer
// is drawn at its place in the whole zoomed map and the painter moves it by the scroll values (whole
// pixels), so every coordinate rounds as in a picture of the whole map and a part drawn alone leaves the
// pixels the whole drawing leaves there. A scroll moves the drawn pixels and draws only the strips scrolled
// into view (on a screen of fractional density, where a scroll falls between the picture's pixels, all of
// it). Main thread only.
class ScrolledPicture {
public:
    // Draws the layer with g, in the coordinates of the whole zoomed map; g is clipped to `part` (in those
    // coordinates too), which is filled with the background already. Only what touches `part` matters.
    using DrawPart = std::function<void(QPainter& g, const QRect& part)>;
    // How the layer is drawn: `draw`, with a painter that `setUp` (when given) gave the state the drawing
    // expects. In bands, large parts are drawn in horizontal bands on several threads at once (PictureBands):
    // `setUp` still runs on the calling thread, but `draw` then touches nothing but its painter and what it
    // only reads.
    struct Drawing {
        DrawPart draw;
        std::function<void(QPainter& g)> setUp;
        bool inBands = false;
    };

    // What the picture holds: its pixel format, the background each part is filled with before it is drawn,
    // and, for a layer that lies within a box of the whole zoomed map, that box: the picture then never
    // fills, draws or shows anything outside it.
    struct Layer {
        QImage::Format format = QImage::Format_RGB16;
        QColor background;
        std::optional<QRect> extent;
    };

    // No picture.
    ScrolledPicture() = default;
    // A picture of `size` view pixels at `ratio`, showing the layer from `scroll`; a null picture when it
    // cannot be allocated.
    ScrolledPicture(QSize size, qreal ratio, const Layer& layer, QPoint scroll, const Drawing& drawing);

    bool IsNull() const { return mPicture.isNull(); }
    const QImage& Picture() const { return mPicture; }
    QPoint Scroll() const { return mScroll; }
    // The part of the view the picture holds, in view pixels; empty for a null picture.
    QRect View() const;
    // Shows the layer from `scroll`: what stays in view moves along, what scrolls into view is drawn.
    void ScrollTo(QPoint scroll, const Drawing& drawing);
    // Puts `part` of the view (view pixels, cut to what the picture holds and to the layer's extent) onto g
    // at the same place.
    void DrawOnto(QPainter& g, const QRect& part) const;

private:
    void DrawView(const QRect& viewPart, const Drawing& drawing);
    // The part of the view that shows the layer's extent.
    QRect InExtent(const QRect& part) const;

    QImage mPicture;
    QSize mSize;
    QColor mBackground;
    std::optional<QRect> mExtent;
    QPoint mScroll;
};
