/*
 * Holds two thumb pictures, either given at construction or fetched lazily from one process-wide
 * source installed through SetProgramPictures. Width, Height and DrawCentredAt reach them through
 * Enabled and Disabled, which call load first.
 */
#include "charts/SliderThumbs.h"

#include <QPainter>

namespace {

SliderThumbs::Source& programPictures() {
    // One function-local source shared by every default-built instance.
    static SliderThumbs::Source source;
    return source;
}

} // namespace

void SliderThumbs::SetProgramPictures(Source source) {
    programPictures() = std::move(source);
}

SliderThumbs::SliderThumbs(Picture enabled, Picture disabled)
    : mFromResources(false), mEnabled(std::move(enabled)), mDisabled(std::move(disabled)) {}

void SliderThumbs::load() {
    // A picture that could not be read is asked for again next time, as the resources do.
    if (!mFromResources || !programPictures() || (mEnabled && mDisabled)) {
        return;
    }
    // Each call while a picture is missing asks the source again, and only the missing one is
    // kept.
    auto [enabled, disabled] = programPictures()();
    if (!mEnabled) {
        mEnabled = std::move(enabled);
    }
    if (!mDisabled) {
        mDisabled = std::move(disabled);
    }
}

const SliderThumbs::Picture& SliderThumbs::Enabled() {
    load();
    return mEnabled;
}

const SliderThumbs::Picture& SliderThumbs::Disabled() {
    load();
    return mDisabled;
}

int SliderThumbs::Width(bool enabled) {
    const Picture& picture = enabled ? Enabled() : Disabled();
    // Logical pixels: a picture 24 pixels wide at device pixel ratio 2 measures 12.
    return picture ? qRound(picture->width() / picture->devicePixelRatio()) : 0;
}

void SliderThumbs::DrawCentredAt(QPainter& g, bool enabled, int x, int h) {
    const Picture& picture = enabled ? Enabled() : Disabled();
    if (picture) {
        // An odd width of 11 puts 6 columns left of x.
        g.drawImage(QPoint(x - (Width(enabled) + 1) / 2, (h - Height(enabled) + 1) / 2), *picture);
    }
}

int SliderThumbs::Height(bool enabled) {
    const Picture& picture = enabled ? Enabled() : Disabled();
    return picture ? qRound(picture->height() / picture->devicePixelRatio()) : 0;
}
