#pragma once

#include <QImage>

#include <functional>
#include <memory>

class QPainter;

// The thumb pictures of the mini slider and the playback bar: one for an enabled control and one for a
// disabled one. By default they are the program's pictures, asked of the source the program installs at first
// use; tests and tools give their own. A missing picture draws no thumb and counts 0 pixels wide.
class SliderThumbs {
public:
    using Picture = std::shared_ptr<const QImage>;
    // The program's pictures: enabled first, disabled second (either null when it cannot be read).
    using Source = std::function<std::pair<Picture, Picture>()>;

    // Installs where the program's pictures come from (its resources); none gives no pictures.
    static void SetProgramPictures(Source source);

    // The program's pictures, read at the first use of Enabled or Disabled.
    SliderThumbs() = default;
    SliderThumbs(Picture enabled, Picture disabled);

    const Picture& Enabled();
    const Picture& Disabled();
    // A picture's size in pixels; the enabled picture's width sets the track geometry of both looks.
    int Width(bool enabled = true);
    int Height(bool enabled);
    // Draws the picture for the state at its natural size, centred on x (an odd width's extra column to the
    // left) and in the middle of a control h high.
    void DrawCentredAt(QPainter& g, bool enabled, int x, int h);

private:
    void load();

    bool mFromResources = true;
    Picture mEnabled;
    Picture mDisabled;
};
