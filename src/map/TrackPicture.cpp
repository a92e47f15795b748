#include "map/TrackPicture.h"

#include "analysis/SessionEntry.h"
#include "core/widgets/DblBfrCanvas.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

qreal TrackPicture::Ratio(QSize trackSize, qreal screenRatio) {
    constexpr qint64 kBytesPerPixel = 2; // RGB16
    const qint64 pixels = qint64(std::max(0, trackSize.width())) * std::max(0, trackSize.height());
    if (screenRatio <= 1.0 || pixels == 0 ||
        pixels * kBytesPerPixel * screenRatio * screenRatio <= kMostPictureBytes) {
        return std::max<qreal>(screenRatio, 1.0);
    }
    // Only a map area of several screens at a high density comes near the bound.
    const qreal fitting = std::sqrt(double(kMostPictureBytes) / double(pixels * kBytesPerPixel));
    return std::clamp<qreal>(std::floor(fitting * 4) / 4, 1.0, screenRatio);
}

void TrackPicture::Drop() {
    mPicture.reset();
}

std::optional<QImage> TrackPicture::Picture() const {
    return mPicture ? std::optional<QImage>(mPicture->Picture()) : std::nullopt;
}

void TrackPicture::Paint(QPainter& g, SessionEntry& entry, QSize drawArea, qreal screenRatio, QPoint scroll) {
    const TrackDrawing::Options options = TrackDrawing::Options::FromPrefs();
    if (!(options == mLastOptions)) {
        mLastOptions = options;
        mPicture.reset();
    }
    const RealRect area = entry.Area();
    const QSize shown(std::max(0, std::min(area.iWidth(), drawArea.width())),
                      std::max(0, std::min(area.iHeight(), drawArea.height())));
    // The picture has the screen's pixel density, so the track stays sharp on a scaled screen.
    const qreal ratio = Ratio(shown, screenRatio);
    // A picture of another size stays until the refit that follows a resize: a live resize shows what is
    // drawn, clipped to the new size.
    if (mPicture && !mPicture->IsNull() && mPicture->Picture().devicePixelRatio() != ratio) {
        mPicture.reset();
    }
    // The track is taken from the session when first drawn, on this thread: the picture's large parts are
    // drawn on several threads.
    std::optional<TrackDrawing::WholeTrack> track;
    const auto setUp = [&](QPainter& pg) {
        DblBfrCanvas::PreparePictFromGraphics(pg, g);
        if (!track) {
            track.emplace(entry, area.iLeft(), area.iTop(), options);
        }
    };
    const ScrolledPicture::Drawing drawTrack{
        [&track](QPainter& pg, const QRect& part) { track->Draw(pg, part); }, setUp, true};
    if (!mPicture) {
        // A picture too large to allocate leaves an empty slot: the map then shows its overlays and marker
        // without the track until the picture is dropped.
        mPicture.emplace(shown, ratio,
                         ScrolledPicture::Layer{
                             .format = QImage::Format_RGB16, .background = Qt::white, .extent = std::nullopt},
                         scroll, drawTrack);
    } else {
        mPicture->ScrollTo(scroll, drawTrack);
    }
    mPicture->DrawOnto(g, QRect(QPoint(0, 0), shown));
}
