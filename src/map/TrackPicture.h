#pragma once

#include "map/ScrolledPicture.h"
#include "map/TrackDrawing.h"

#include <QImage>
#include <QPoint>
#include <QSize>

#include <optional>

class QPainter;
class SessionEntry;

// The picture of a session's whole track for the part of its map a drawing area shows: 16-bit on white, at
// the screen's pixel density (lowered where the picture would pass kMostPictureBytes), drawn when first
// painted and kept until it is dropped, the drawing options change or the density changes. A scroll moves
// it and draws only what scrolls into view; large parts are drawn in bands on several threads. Main thread
// only.
class TrackPicture {
public:
    static constexpr qint64 kMostPictureBytes = 64LL * 1024 * 1024;

    // The pixel density of the picture of the given size (in view pixels) on a screen of screenRatio: the
    // screen's, unless that picture would pass kMostPictureBytes; then the largest density that stays within
    // it, and never below 1.
    static qreal Ratio(QSize trackSize, qreal screenRatio);

    // The next paint draws the picture anew.
    void Drop();
    // Nothing when the next paint draws it; a null image when it could not be allocated.
    std::optional<QImage> Picture() const;
    // Puts the session's track onto g, the painter of a drawing area of the given size and pixel ratio
    // showing the map from `scroll`; g's font, pen and hints are those the track is drawn with.
    void Paint(QPainter& g, SessionEntry& entry, QSize drawArea, qreal screenRatio, QPoint scroll);

private:
    std::optional<ScrolledPicture> mPicture;
    TrackDrawing::Options mLastOptions;
};
