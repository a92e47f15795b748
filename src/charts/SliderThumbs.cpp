#include "charts/SliderThumbs.h"

#include "app/BundleResources.h"

#include <QPainter>

SliderThumbs::SliderThumbs(Picture enabled, Picture disabled)
    : mFromResources(false), mEnabled(std::move(enabled)), mDisabled(std::move(disabled)) {}

void SliderThumbs::load() {
    // A picture that could not be read is asked for again next time, as the resources do.
    if (!mFromResources) {
        return;
    }
    if (!mEnabled) {
        mEnabled = BundleResources::Shared().SliderMacImage();
    }
    if (!mDisabled) {
        mDisabled = BundleResources::Shared().SliderMacDisabled();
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
    return picture ? qRound(picture->width() / picture->devicePixelRatio()) : 0;
}

void SliderThumbs::Draw(QPainter& g, bool enabled, int x, int y) {
    // x and y are the picture's left and top edges at its natural size.
    const Picture& picture = enabled ? Enabled() : Disabled();
    if (picture) {
        g.drawImage(QPoint(x, y), *picture);
    }
}

int SliderThumbs::Height(bool enabled) {
    const Picture& picture = enabled ? Enabled() : Disabled();
    return picture ? qRound(picture->height() / picture->devicePixelRatio()) : 0;
}
