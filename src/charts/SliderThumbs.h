#pragma once

#include <QImage>

#include <memory>

class QPainter;

// The thumb pictures of the mini slider and the playback bar: one for an enabled control and one for a
// disabled one. By default they come from the program's resources at first use; tests and tools give their
// own. A missing picture draws no thumb and counts 0 pixels wide.
class SliderThumbs {
public:
    using Picture = std::shared_ptr<const QImage>;

    // The program's pictures, read at the first use of Enabled or Disabled.
    SliderThumbs() = default;
    SliderThumbs(Picture enabled, Picture disabled);

    const Picture& Enabled();
    const Picture& Disabled();
    // A picture's size in pixels; the enabled picture's width sets the track geometry of both looks.
    int Width(bool enabled = true);
    int Height(bool enabled);
    // Draws the picture for the state at its natural size with its left and top edges at x and y.
    void Draw(QPainter& g, bool enabled, int x, int y);

private:
    void load();

    bool mFromResources = true;
    Picture mEnabled;
    Picture mDisabled;
};
