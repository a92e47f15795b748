#pragma once

#include <QWidget>

#include <functional>

class QPainter;

// A canvas that draws what its owner hands it on every paint, in black over whatever lies beneath unless it
// erases its background first, and tells its owner when its size changed (after its children followed).
class PlainCanvas final : public QWidget {
    Q_OBJECT
public:
    using PaintHandler = std::function<void(QPainter& g)>;

    explicit PlainCanvas(QWidget* parent = nullptr, bool eraseBackground = false);
    void SetPaint(PaintHandler paint) { mPaint = std::move(paint); }
    void SetResized(std::function<void()> resized) { mResized = std::move(resized); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    PaintHandler mPaint;
    std::function<void()> mResized;
};
