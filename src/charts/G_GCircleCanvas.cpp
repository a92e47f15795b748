/*
 * Draws a g-g diagram on a square canvas: each sample becomes a point with cornering on x and
 * acceleration on y, scaled so one g spans CalcOneGRadius pixels from the centre. Paint renders
 * the rings and every session's full trace into a cached image, then draws on top a highlight of
 * the playback time: a shaded trail around each session's nearest sample and a marker on it.
 * ClearCache drops the image so the next Paint rebuilds it. The current session is drawn last in
 * each pass so it lies over the others.
 */
#include "charts/G_GCircleCanvas.h"

#include "charts/ChartGraphics.h"
#include "core/InfoPoint.h"
#include "core/IntegerMath.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

using IntegerMath::IRound;
using namespace ChartGraphics;

namespace {

constexpr QRgb kOneGAndCross = 0xB0B0B0;
constexpr QRgb kRing = 0xD0D0D0;
constexpr QRgb kOtherTrace = 0x00BF93;
constexpr QRgb kOtherNear = 0x003F32;
constexpr QRgb kCurrentTrace = 0xC48700;
constexpr QRgb kCurrentNear = 0x3F2B00;
constexpr double kRadiansPerDegree = 0.017453292519943;
constexpr double kDashedRings[] = {0.5, 0.75, 1.1, 1.2, 1.3, 1.4, 1.75, 2.25, 2.75, 3.25, 3.75, 4.25, 4.75};
constexpr double kSolidRings[] = {1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5};

// Screen y grows downwards, so acceleration is subtracted to point up. Example: centre 100, oneG
// 40, cornering 0.5 and acceleration 0.25 give (120, 90).
QPoint pointOf(const BareDataPoint& p, int centre, double oneG) {
    return {centre + IRound(p.cornering * oneG), centre - IRound(p.acceleration * oneG)};
}

double maxData(const SessionEntry::InfoPointPtr& point) {
    return point ? point->data : 0.0;
}

// Which segments between neighbouring pixels of a size x size trace were drawn already. An hour's trace
// passes the same pixels again and again; an opaque line drawn without antialiasing leaves the same pixels
// each time, so each such segment is drawn once and the cost follows the picture's size.
class NeighbourSegments {
public:
    // Nine slots per pixel, one for each step with dx and dy in -1..1. A size of 0 allocates
    // nothing, and every segment then counts as new.
    explicit NeighbourSegments(int size)
        : mSize(std::max(size, 0)), mSeen(static_cast<size_t>(mSize) * mSize * 9) {}

    // True the first time a segment is met, and always for a segment longer than one pixel step or reaching
    // outside the picture.
    bool firstTime(QPoint from, QPoint to) {
        const int dx = to.x() - from.x();
        const int dy = to.y() - from.y();
        if (std::abs(dx) > 1 || std::abs(dy) > 1 || !inside(from) || !inside(to)) {
            return true;
        }
        // Example: size 5 and a step from (2, 1) to (3, 0) give (1 * 5 + 2) * 9 + 0 * 3 + 2 = 65.
        const size_t slot = (static_cast<size_t>(from.y()) * mSize + from.x()) * 9 + (dy + 1) * 3 + (dx + 1);
        if (mSeen[slot]) {
            return false;
        }
        mSeen[slot] = true;
        return true;
    }

private:
    bool inside(QPoint p) const { return p.x() >= 0 && p.y() >= 0 && p.x() < mSize && p.y() < mSize; }

    int mSize;
    std::vector<bool> mSeen;
};

void drawTrace(QPainter& g, const SessionEntry::SampleArray& samples, int centre, double oneG) {
    // A blended line darkens where it is drawn again: only aliased opaque lines are drawn once.
    const bool once = !g.renderHints().testFlag(QPainter::Antialiasing) && g.pen().color().alpha() == 255 &&
                      g.compositionMode() == QPainter::CompositionMode_SourceOver;
    // Size 0 turns the dedup off for blended or antialiased drawing; otherwise the grid covers
    // pixels 0 to 2 * centre.
    NeighbourSegments drawn(once ? 2 * centre + 1 : 0);
    // The trace starts at the centre, the zero-g point, so the first segment leads from there to
    // the first sample.
    QPoint last(centre, centre);
    std::vector<QLine> segments;
    for (const BareDataPoint& sample : samples) {
        const QPoint p = pointOf(sample, centre, oneG);
        if (p != last) {
            if (drawn.firstTime(last, p)) {
                segments.emplace_back(last, p);
            }
            last = p;
        }
    }
    g.drawLines(segments.data(), static_cast<int>(segments.size()));
}

void drawMarker(QPainter& g, QPoint p, QRgb outer, QRgb inner) {
    PenKeeper keep(g);
    SetColor(g, outer);
    // A 13-pixel disc with a 9-pixel disc inside, both centred on p, leaves a two-pixel outer
    // ring.
    FillOval(g, p.x() - 6, p.y() - 6, 13, 13);
    SetColor(g, inner);
    FillOval(g, p.x() - 4, p.y() - 4, 9, 9);
}

// The colour components and pen value of a trail, moved one step at a time towards the other end.
struct TrailShade {
    double r, gr, b, pen;
    double dr, dg, db, dpen;

    // steps is the number of segments. After the last stepOn the shade equals the end colour and
    // pen, and the first segment is already one step away from the start.
    TrailShade(QRgb from, QRgb to, double penFrom, double penTo, size_t steps)
        : r(qRed(from)), gr(qGreen(from)), b(qBlue(from)), pen(penFrom), dr((qRed(to) - r) / steps),
          dg((qGreen(to) - gr) / steps), db((qBlue(to) - b) / steps), dpen((penTo - penFrom) / steps) {}

    void stepOn(QPainter& g, double penFactor) {
        r += dr;
        gr += dg;
        b += db;
        pen += dpen;
        SetColor(g, qRgb(IRound(r), IRound(gr), IRound(b)));
        // The components stay doubles so small steps add up before rounding; the pen width is
        // scaled by penFactor.
        SetPenSize(g, IRound(pen * penFactor));
    }
};

} // namespace

G_GCircleCanvas::G_GCircleCanvas(QWidget* parent) : DblBfrCanvas(parent) {}

void G_GCircleCanvas::ClearCache() {
    mImageCache.reset();
}

double G_GCircleCanvas::CalcMaxGLoad(const SessionEntry& session) {
    return std::max({maxData(session.MaxAccel()), maxData(session.MaxBraking()), maxData(session.MaxLeft()),
                     maxData(session.MaxRight())});
}

double G_GCircleCanvas::CalcMaxGLoad(const Sessions& sessions) {
    // Starting just above zero keeps CalcOneGRadius from dividing by zero when no session has a
    // maximum.
    double most = 0.0001;
    for (const auto& session : sessions) {
        most = std::max(most, CalcMaxGLoad(*session));
    }
    return most;
}

int32_t G_GCircleCanvas::CalcOneGRadius(int32_t size, double maxG) {
    // Leaves a 10-pixel margin for the largest load. Example: size 300 and maxG 2.0 give
    // floor((150 - 10) / 2 + 0.5) = 70 pixels per g.
    return IntegerMath::IFloor((size / 2.0 - 10) / maxG + 0.5);
}

void G_GCircleCanvas::DrawBackground(QPainter& g, int x, int y, int size, double maxG) {
    PenKeeper keep(g);
    const int oneG = CalcOneGRadius(size, maxG);
    const int centre = size / 2;
    // The one-g circle is drawn only once the largest load reaches one g.
    if (maxG >= 1) {
        SetColor(g, kOneGAndCross);
        DrawOval(g, x + IRound(centre - oneG), y + IRound(centre - oneG), IRound(2.0 * oneG),
                 IRound(2.0 * oneG));
    }
    SetColor(g, kRing);
    for (double multiple : kDashedRings) {
        const int r = IRound(oneG * multiple);
        // A ring reaching the edge of the square is skipped.
        if (r >= centre) {
            continue;
        }
        auto at = [&](int degrees) {
            const double theta = degrees * kRadiansPerDegree;
            return QPoint(x + IRound(centre + r * std::sin(theta)), y + IRound(centre - r * std::cos(theta)));
        };
        // Dashes are 2 degrees long with 2-degree gaps, 90 in all, measured clockwise from the
        // top.
        for (int a = 0; a <= 356; a += 4) {
            const QPoint from = at(a);
            const QPoint to = at(a + 2);
            DrawLine(g, from.x(), from.y(), to.x(), to.y());
        }
    }
    for (double multiple : kSolidRings) {
        const int h = IRound(oneG * multiple);
        if (h < centre) {
            DrawOval(g, x + centre - h, y + centre - h, 2 * h, 2 * h);
        }
    }
    SetColor(g, kOneGAndCross);
    DrawLine(g, x + centre, y, x + centre, y + size);
    DrawLine(g, x, y + centre, x + size, y + centre);
}

void G_GCircleCanvas::DrawData(QPainter& g, int size, const Sessions& sessions, int current) {
    const double maxG = CalcMaxGLoad(sessions);
    const int oneG = CalcOneGRadius(size, maxG);
    DrawBackground(g, 0, 0, size, maxG);
    PenKeeper keep(g);
    SetColor(g, kOtherTrace);
    for (size_t i = 0; i < sessions.size(); ++i) {
        // Other sessions come first; a current index out of range draws no trace in the current
        // colour.
        if (static_cast<int>(i) != current) {
            drawTrace(g, *sessions[i]->GetSamples(), size / 2, oneG);
        }
    }
    if (current >= 0 && static_cast<size_t>(current) < sessions.size()) {
        SetColor(g, kCurrentTrace);
        drawTrace(g, *sessions[current]->GetSamples(), size / 2, oneG);
    }
}

size_t G_GCircleCanvas::FindSample(const SampleArray& samples, double samplesPerSecond, double time) {
    // Integer division truncating toward zero: a time before every sample ends with hi = -1 and k = 0.
    int64_t lo = 0;
    int64_t hi = static_cast<int64_t>(samples.size()) - 1;
    int64_t k = (lo + hi) / 2;
    // A sample within half a sample interval counts as a hit. For example, 10 samples per second
    // gives 0.05 s.
    const double tolerance = 0.5 / samplesPerSecond;
    while (lo <= hi) {
        if (std::abs(samples[k].time - time) < tolerance) {
            break;
        }
        if (time < samples[k].time) {
            hi = k - 1;
        } else {
            lo = k + 1;
        }
        k = (lo + hi) / 2;
    }
    // Without a hit the loop ends with lo = hi + 1, so k = hi: the last sample before the time,
    // the last of all past the end, or 0 before the start.
    return static_cast<size_t>(k);
}

void G_GCircleCanvas::DrawCurrentData(QPainter& g, int centre, double oneG, const SampleArray& s, size_t k,
                                      QRgb farColour, QRgb nearColour, double penFactor) {
    PenKeeper colour(g);
    size_t first = k;
    // The trail reaches back over one second before sample k and is shaded from the far colour at
    // pen 1 to the near colour at pen 3.
    while (first > 0 && s[first - 1].time + 1 >= s[k].time) {
        --first;
    }
    if (first != k) {
        TrailShade shade(farColour, nearColour, 1, 3, k - first);
        for (size_t i = first + 1; i <= k; ++i) {
            shade.stepOn(g, penFactor);
            const QPoint a = pointOf(s[i - 1], centre, oneG);
            const QPoint b = pointOf(s[i], centre, oneG);
            DrawLine(g, a.x(), a.y(), b.x(), b.y());
        }
    }
    size_t last = k;
    // Ahead, the trail runs up to three seconds past sample k, shaded back from near to far and
    // from pen 3 to 1.
    while (last + 1 < s.size() && s[last + 1].time <= s[k].time + 3) {
        ++last;
    }
    if (last != k) {
        TrailShade shade(nearColour, farColour, 3, 1, last - k);
        for (size_t i = k; i < last; ++i) {
            shade.stepOn(g, penFactor);
            const QPoint a = pointOf(s[i], centre, oneG);
            const QPoint b = pointOf(s[i + 1], centre, oneG);
            DrawLine(g, a.x(), a.y(), b.x(), b.y());
        }
    }
}

void G_GCircleCanvas::DrawHighlightData(QPainter& g, int size, const Sessions& sessions, int current,
                                        double time) {
    PenKeeper keep(g);
    const double maxG = CalcMaxGLoad(sessions);
    const int oneG = CalcOneGRadius(size, maxG);
    const int centre = size / 2;
    SetColor(g, 0x000000);
    // Device sizes are in device pixels, so dividing by the ratio gives the logical size for the
    // top and left border lines.
    const int targetWidth = g.device()->width() / g.device()->devicePixelRatio();
    const int targetHeight = g.device()->height() / g.device()->devicePixelRatio();
    DrawLine(g, 0, 0, targetWidth - 1, 0);
    DrawLine(g, 0, 0, 0, targetHeight - 1);

    // Samples of the last finished build: the highlight never waits. A session whose first build has not
    // finished has no sample to show yet.
    std::vector<SessionEntry::SampleArrayPtr> samples;
    std::vector<size_t> found;
    for (const auto& session : sessions) {
        samples.push_back(session->GetSamplesNoWait());
        const auto& array = samples.back();
        // Sessions with no ready samples store index 0, and eachSession never draws them.
        found.push_back(array && !array->empty() ? FindSample(*array, session->SamplesPerSecond(), time) : 0);
    }
    auto eachSession = [&](auto draw) {
        for (size_t i = 0; i < sessions.size(); ++i) {
            if (static_cast<int>(i) != current && samples[i] && !samples[i]->empty()) {
                draw(i, false);
            }
        }
        if (current >= 0 && static_cast<size_t>(current) < sessions.size() && samples[current] &&
            !samples[current]->empty()) {
            draw(static_cast<size_t>(current), true);
        }
    };
    // All trails are drawn before any marker, so no trail covers a marker.
    eachSession([&](size_t i, bool isCurrent) {
        DrawCurrentData(g, centre, oneG, *samples[i], found[i], isCurrent ? kCurrentTrace : kOtherTrace,
                        isCurrent ? kCurrentNear : kOtherNear, 1.0);
    });
    eachSession([&](size_t i, bool isCurrent) {
        const QPoint p = pointOf((*samples[i])[found[i]], centre, oneG);
        drawMarker(g, p, isCurrent ? 0x000000 : 0x202020, isCurrent ? 0xFFFF40 : 0x80FF80);
    });
}

void G_GCircleCanvas::Paint(QPainter& g) {
    Sessions sessions;
    for (int i = 0; mSessions && i < mSessions->Count(); ++i) {
        if (auto session = mSessions->Session(i)) {
            sessions.push_back(std::move(session));
        }
    }
    PenKeeper keep(g);
    // With no session list there are no sessions, and current is 0.
    const int current = mSessions ? mSessions->CurrentIndex() : 0;
    const int size = width();
    // The cache holds the background and full traces until ClearCache. Its height comes from the
    // owner's callback, and without that callback the height is 0 and nothing is cached.
    if (!mImageCache) {
        const int height = mOwner.GetUltimateHeight ? mOwner.GetUltimateHeight() : 0;
        const qreal ratio = devicePixelRatioF();
        QImage picture;
        if (size > 0 && height > 0) {
            // The image is made in device pixels and tagged with the ratio, so width 300 at ratio
            // 2 gives 600 pixels drawn one to one.
            picture = QImage(qRound(size * ratio), qRound(height * ratio), QImage::Format_RGB32);
        }
        if (!picture.isNull()) {
            picture.setDevicePixelRatio(ratio);
            picture.fill(Qt::white);
            QPainter pictGraphics(&picture);
            PreparePictFromGraphics(pictGraphics, g);
            DrawData(pictGraphics, size, sessions, current);
            pictGraphics.end();
            mImageCache = std::move(picture);
        }
    }
    if (mImageCache) {
        g.drawImage(QPoint(0, 0), *mImageCache);
    } else {
        // Without a cache the picture is drawn straight onto the widget on every paint.
        g.fillRect(0, 0, width(), height(), Qt::white);
        DrawData(g, size, sessions, current);
    }
    const double time = mSessions ? mSessions->PlaybackTime() : 0.0;
    // The highlight is redrawn on every paint, so playback moves without rebuilding the cache.
    DrawHighlightData(g, size, sessions, current, time);
}
