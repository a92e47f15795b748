/*
 * Draws a session's track onto a QPainter after shifting every point by the scroll values (h, v).
 * The track has three layers: a ribbon of quadrilaterals coloured by AccelColor and widened by
 * cornering, a 2-pixel black path with optional one-second ticks, and a blue 60-foot mark. The
 * whole track and a timed part of it share walkRibbon and the DrawnPieces line helpers. WholeTrack
 * builds TrackRuns once, so that a clipped draw can skip runs of points far from `visible`.
 * DrawPart instead binary-searches for its first point and tests every piece.
 */
#include "map/TrackDrawing.h"

#include "analysis/SessionEntry.h"
#include "core/IntegerMath.h"
#include "core/MathExtras.h"
#include "core/PrefsSource.h"
#include "map/DrawnPieces.h"
#include "map/TrackRuns.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>
#include <unordered_map>

using IntegerMath::IFloor;
using IntegerMath::IRound;

// Half the int32 range on each side, so adding a half-width or a pixel of reach to its edges stays
// inside int32. WholeTrack::Draw treats a `visible` equal to this as no clip and uses no runs.
const QRect TrackDrawing::kEverywhere(QPoint(std::numeric_limits<int32_t>::min() / 2,
                                             std::numeric_limits<int32_t>::min() / 2),
                                      QPoint(std::numeric_limits<int32_t>::max() / 2,
                                             std::numeric_limits<int32_t>::max() / 2));

using namespace DrawnPieces;

namespace {

const QColor kPathColor(0, 0, 0);
const QColor kSixtyFootColor(0, 0, 255);
constexpr double kTickLength = 10.0;
constexpr double kSixtyFootLength = 14.0;

// A whole-number offset across the track, of length L along (cos, sin).
struct Cross {
    int32_t dx = 0;
    int32_t dy = 0;
};

// The whole-degree sines and cosines, copied from the shared tables once and read inline: every drawing
// point of the whole track reads them.
struct CrossTable {
    std::array<double, 360> cosines;
    std::array<double, 360> sines;

    CrossTable() {
        for (int32_t degrees = 0; degrees < 360; ++degrees) {
            cosines[size_t(degrees)] = MathExtras::cosTable(degrees);
            sines[size_t(degrees)] = MathExtras::sinTable(degrees);
        }
    }
    static const CrossTable& Shared() {
        // A function-local static: the language builds it once, on first use, even when several
        // threads arrive at once.
        static const CrossTable built;
        return built;
    }
    Cross Of(const DataPoint& p, double length) const {
        // The angle may be negative or above 359. Example: -90 % 360 is -90, and adding 360 gives
        // 270.
        int32_t degrees = p.degAngle % 360;
        if (degrees < 0) {
            degrees += 360;
        }
        // The offset is rounded after scaling. Example: length 10 at 45 degrees gives 7.07, which
        // rounds to 7.
        return {IRound(length * cosines[size_t(degrees)]), IRound(length * sines[size_t(degrees)])};
    }
};

Cross tableCross(const DataPoint& p, double length) {
    return CrossTable::Shared().Of(p, length);
}

Cross exactCross(double angle, double length) {
    return {IRound(length * std::cos(angle)), IRound(length * std::sin(angle))};
}

int32_t component(double value) {
    // Floors, then clamps to a colour component. Example: 255.9 gives 255 and -0.5 floors to -1,
    // which becomes 0.
    return std::clamp(static_cast<int32_t>(std::floor(value)), 0, 255);
}

// Restores the painter's pen and brush when a routine returns, also by an exception.
class PainterStateGuard {
public:
    // Only pen and brush are saved; clip, transform and composition mode changed inside the scope
    // stay changed.
    explicit PainterStateGuard(QPainter& g) : mG(g), mPen(g.pen()), mBrush(g.brush()) {}
    ~PainterStateGuard() {
        mG.setPen(mPen);
        mG.setBrush(mBrush);
    }
    PainterStateGuard(const PainterStateGuard&) = delete;
    PainterStateGuard& operator=(const PainterStateGuard&) = delete;

private:
    QPainter& mG;
    QPen mPen;
    QBrush mBrush;
};

QPen linePen(const QColor& color, qreal width) {
    QPen pen(color, width);
    // Square caps extend each line end by half the pen width, 1 pixel for the 2-pixel pen.
    pen.setCapStyle(Qt::SquareCap);
    return pen;
}

// One piece of the ribbon and the point whose colour it takes.
struct RibbonQuad {
    QPoint corners[4];
    // Index into the walked span, used when filling to look up the point's acceleration.
    uint32_t point = 0;
};

// A point's cross-section, rounded: its ends to the one and to the other side of the track.
struct CrossSection {
    QPoint plus;
    QPoint minus;
};

bool quadTouches(const QRect& visible, QPoint a, QPoint b, const CrossSection& section) {
    const auto [left, right] = std::minmax({a.x(), b.x(), section.plus.x(), section.minus.x()});
    const auto [top, bottom] = std::minmax({a.y(), b.y(), section.plus.y(), section.minus.y()});
    return DrawnPieces::touches(visible, left, top, right, bottom);
}

// The ribbon walk shared by the whole track and its parts: A, B are the previous point's
// cross-section (or centre), C, D this point's. Quads that cannot touch `visible` are
// left out, most before their corners are worked out (a point reaches at most its half-width
// plus a pixel of rounding from its centre), and so are those a later quad with the same
// corners hides (over a long session the laps lay the same pieces again and again). Each
// cross-section is rounded once: a trapezoid starts at the one its predecessor ended with.
template <class HalfWidthOf, class CrossOf>
void walkRibbon(std::span<const DataPoint> points, QPainter& g, int32_t h, int32_t v, bool trapezoid,
                const QRect& visible, HalfWidthOf halfWidthOf, CrossOf crossOf,
                const TrackRuns* runs = nullptr) {
    if (points.empty()) {
        return;
    }
    std::vector<RibbonQuad>& quads = reusedVector<RibbonQuad>();
    CrossSection previousSection;
    bool previousSectionKnown = false; // unless the previous point was left out
    double previousX = points[0].X - h;
    double previousY = points[0].Y - v;
    // A quad's reach uses the larger half-width of its two points, so the previous point's is
    // carried along.
    double previousReach = halfWidthOf(points[0]);
    bool tested = true; // whether the pieces of this run must be tested against `visible`
    for (size_t i = 0; i < points.size(); ++i) {
        // Runs are tested only at run starts, every kRunLength points.
        if (runs && i % TrackRuns::kRunLength == 0) {
            if (const DataPoint* last = runs->SkipIfFar(points, i, visible, tested)) {
                previousX = last->X - h;
                previousY = last->Y - v;
                previousReach = halfWidthOf(*last);
                previousSectionKnown = false;
                // Resumes at the run's last point; the loop's ++i then moves to the first point
                // after it. The previous cross-section is marked unknown, so the next trapezoid
                // works its start out afresh.
                i = static_cast<size_t>(last - points.data());
                continue;
            }
        }
        const DataPoint& p = points[i];
        const double cx = p.X - h;
        const double cy = p.Y - v;
        const double halfWidth = halfWidthOf(p);
        // One pixel is added for rounding. Example: half-widths 12 and 25 give a reach of 26
        // around both centres.
        const double reach = std::max(previousReach, halfWidth) + 1.0;
        previousReach = halfWidth;
        if (tested && beyond(visible, std::min(previousX, cx) - reach, std::min(previousY, cy) - reach,
                             std::max(previousX, cx) + reach, std::max(previousY, cy) + reach)) {
            // This point's cross-section is never computed, so a following trapezoid has to
            // rebuild it.
            previousSectionKnown = false;
            previousX = cx;
            previousY = cy;
            continue;
        }
        const Cross d = crossOf(p, halfWidth);
        const CrossSection section{{IRound(cx + d.dx), IRound(cy + d.dy)},
                                   {IRound(cx - d.dx), IRound(cy - d.dy)}};
        // The quad starts at the previous point's cross-section (the first point's centre for the first
        // quad), or for rectangles at its rounded centre widened by this point's offset.
        QPoint a;
        QPoint b;
        if (!trapezoid) {
            // Rectangles start from the previous centre rounded to a whole pixel and take this
            // point's offset. The first quad uses this point's own centre, so its two ends
            // coincide and it has no area.
            const double ax = i > 0 ? IRound(previousX) : cx;
            const double ay = i > 0 ? IRound(previousY) : cy;
            a = QPoint(IRound(ax - d.dx), IRound(ay - d.dy));
            b = QPoint(IRound(ax + d.dx), IRound(ay + d.dy));
        } else if (i == 0) {
            // A trapezoid's first quad starts at the first centre, so it is a triangle.
            a = b = QPoint(IRound(cx), IRound(cy));
        } else if (previousSectionKnown) {
            a = previousSection.minus;
            b = previousSection.plus;
        } else {
            // Same angle, half-width and rounding the previous point's section would have had, so
            // the shared edge matches.
            const Cross e = crossOf(points[i - 1], halfWidthOf(points[i - 1]));
            a = QPoint(IRound(previousX - e.dx), IRound(previousY - e.dy));
            b = QPoint(IRound(previousX + e.dx), IRound(previousY + e.dy));
        }
        previousSection = section;
        previousSectionKnown = true;
        previousX = cx;
        previousY = cy;
        if (!tested || quadTouches(visible, a, b, section)) {
            // Corners run from the minus end, through both plus ends, back to a minus end, so the
            // quad does not cross itself.
            quads.push_back({{a, b, section.plus, section.minus}, static_cast<uint32_t>(i)});
        }
    }
    if (repeatsAreHidden(g)) {
        dropRepeats(quads, true, [](const RibbonQuad& q) {
            const QPoint(&c)[4] = q.corners;
            return PieceKey<4>{packed(c[0].x(), c[0].y()), packed(c[1].x(), c[1].y()),
                               packed(c[2].x(), c[2].y()), packed(c[3].x(), c[3].y())};
        });
    }
    PainterStateGuard guard(g);
    g.setPen(Qt::NoPen);
    // The ramp's few hundred colours, each brush made once: a brush made per piece costs an allocation.
    thread_local std::unordered_map<QRgb, QBrush> brushes;
    std::optional<QRgb> brush;
    for (const RibbonQuad& quad : quads) {
        const QRgb colour = TrackDrawing::AccelColor(points[quad.point].acceleration).rgb();
        // The brush changes only when a quad's colour differs from the previous quad's.
        if (brush != colour) {
            g.setBrush(brushes.try_emplace(colour, QColor(colour)).first->second);
            brush = colour;
        }
        g.drawPolygon(quad.corners, 4);
    }
}

QLine markLine(const DataPoint& p, const Cross& d, int32_t h, int32_t v) {
    return {IFloor(p.X - d.dx - h), IFloor(p.Y - d.dy - v), IFloor(p.X + d.dx - h), IFloor(p.Y + d.dy - v)};
}

} // namespace

TrackDrawing::Options TrackDrawing::Options::FromPrefs() {
    Options options;
    const DictionaryPtr section = PrefsSource::instance().GetPrefsFor(QStringLiteral("Application"));
    if (!section) {
        return options;
    }
    if (section->HasKey(QStringLiteral("DefaultShape"))) {
        options.trapezoid =
            section->Value(QStringLiteral("DefaultShape")).toString() == QLatin1String("Trapezoid");
    }
    if (section->HasKey(QStringLiteral("DrawSecondMarks"))) {
        try {
            options.secondTicks = section->Value(QStringLiteral("DrawSecondMarks")).toBoolean();
        } catch (const std::exception&) {
            // A hand-edited preferences file with something else there keeps the default.
        }
    }
    return options;
}

// Piecewise ramp, continuous at -0.3, 0 and 0.15. Examples: -1.3 gives (96, 0, 0), -0.3 gives
// (159, 96, 96), 0 gives (192, 193, 192), 0.15 gives (96, 160, 96) and 1.0 gives (0, 96, 0).
QColor TrackDrawing::AccelColor(double g) {
    if (g < -0.3) {
        const double t = -g - 0.3;
        const int32_t gb = component(std::max(0.0, 96.0 * (1.0 - t)));
        return {component(160.0 - 64.0 * t), gb, gb};
    }
    if (g < 0.0) {
        const double t = 1.0 - (-g) / 0.3;
        const int32_t gb = component(96.0 * t + 96.0);
        return {component(35.0 * t + 159.0), gb, gb};
    }
    if (g < 0.15) {
        const double t = 1.0 - g / 0.15;
        const int32_t rb = component(96.0 * t + 96.0);
        return {rb, component(33.0 * t + 160.0), rb};
    }
    if (g >= 0.15) {
        const double t = (g - 0.15) / 0.85;
        const int32_t rb = component(std::max(0.0, 96.0 * (1.0 - 2.0 * t)));
        return {rb, component(160.0 - 64.0 * t), rb};
    }
    // Reached only for NaN, since every comparison with NaN is false.
    return {0, 0, 0};
}

namespace {

void drawRibbon(std::span<const DataPoint> points, QPainter& g, int32_t h, int32_t v, bool trapezoid,
                const QRect& visible, const TrackRuns* runs) {
    const auto halfWidth = [](const DataPoint& p) {
        // The half-width is 10 × (|cornering| + 0.2), capped at 25 pixels. Example: cornering 0.5
        // gives 7, and cornering 3 gives 25.
        return 10.0 * std::min(std::abs(p.cornering) + 0.2, 2.5);
    };
    const CrossTable& table = CrossTable::Shared();
    walkRibbon(
        points, g, h, v, trapezoid, visible, halfWidth,
        [&table](const DataPoint& p, double length) { return table.Of(p, length); }, runs);
}

void drawPath(std::span<const DataPoint> points, QPainter& g, int32_t h, int32_t v, bool secondTicks,
              const QRect& visible, const TrackRuns* runs) {
    if (points.empty()) {
        return;
    }
    PainterStateGuard guard(g);
    g.setPen(linePen(kPathColor, 2));
    // Path and ticks share one opaque pen, so their order does not matter.
    std::vector<QLine>& lines = reusedVector<QLine>();
    const auto add = [&lines, &visible](const QLine& line, bool tested) {
        if (!tested || touches(visible, line)) {
            lines.push_back(line);
        }
    };
    // The clock starts at the first point's time. Example: a first point at 3.4 s places the first
    // tick at the first point at or after 4.4 s.
    TickClock clock{points[0].time, {}};
    double previousX = points[0].X - h;
    double previousY = points[0].Y - v;
    QPoint previousPixel(IFloor(previousX), IFloor(previousY));
    bool tested = true; // whether the lines of this run must be tested against `visible`
    for (size_t i = 0; i < points.size(); ++i) {
        if (runs && i % TrackRuns::kRunLength == 0) {
            if (const DataPoint* last = runs->SkipIfFar(points, i, visible, tested)) {
                const size_t nextRun = i / TrackRuns::kRunLength + 1;
                // After a skip, the clock stored for the next run replaces the stale one, so the
                // next tick is not judged by time that has already passed.
                if (nextRun < runs->clocks.size()) {
                    clock = runs->clocks[nextRun];
                }
                previousX = last->X - h;
                previousY = last->Y - v;
                previousPixel = QPoint(IFloor(previousX), IFloor(previousY));
                i = static_cast<size_t>(last - points.data());
                continue;
            }
        }
        const DataPoint& p = points[i];
        const double x = p.X - h;
        const double y = p.Y - v;
        const QPoint pixel(IFloor(x), IFloor(y));
        // A line is added only when the point enters a new pixel, and only when the box of both
        // centres is not beyond `visible`.
        if (pixel != previousPixel &&
            !(tested && beyond(visible, std::min(previousX, x), std::min(previousY, y),
                               std::max(previousX, x), std::max(previousY, y)))) {
            add(QLine(previousPixel, pixel), tested);
        }
        // At most one tick per point. The clock advances one second even when spacing refuses the
        // tick, so a refused tick is not retried later.
        if (secondTicks && p.time - clock.time >= 1.0) {
            if (clock.spacing.Take(pixel)) {
                const Cross d = tableCross(p, kTickLength);
                add(QLine(pixel.x() - d.dx, pixel.y() - d.dy, pixel.x() + d.dx, pixel.y() + d.dy), tested);
            }
            clock.time += 1.0;
        }
        previousX = x;
        previousY = y;
        previousPixel = pixel;
    }
    drawLines(g, lines, visible);
}

} // namespace

void TrackDrawing::DrawRibbon(std::span<const DataPoint> points, QPainter& g, int32_t h, int32_t v,
                              bool trapezoid, const QRect& visible) {
    drawRibbon(points, g, h, v, trapezoid, visible, nullptr);
}

void TrackDrawing::DrawPath(std::span<const DataPoint> points, QPainter& g, int32_t h, int32_t v,
                            bool secondTicks, const QRect& visible) {
    drawPath(points, g, h, v, secondTicks, visible, nullptr);
}

void TrackDrawing::DrawSession(SessionEntry& entry, QPainter& g, int32_t h, int32_t v, bool trapezoid,
                               bool secondTicks, const QRect& visible) {
    WholeTrack(entry, h, v, {.trapezoid = trapezoid, .secondTicks = secondTicks}).Draw(g, visible);
}

// Runs are built from this h, v and secondTicks, so the object serves only those scroll values.
TrackDrawing::WholeTrack::WholeTrack(SessionEntry& entry, int32_t h, int32_t v, const Options& options)
    : mPoints(entry.GetPoints()), mSixtyFoot(entry.Get60FootPoint()),
      mRuns(TrackRuns::Of(mPoints, h, v, options.secondTicks)), mH(h), mV(v), mOptions(options) {}

TrackDrawing::WholeTrack::~WholeTrack() = default;

void TrackDrawing::WholeTrack::Draw(QPainter& g, const QRect& visible) const {
    // A part of the map skips the runs of points far from it.
    const TrackRuns* runs = visible == kEverywhere ? nullptr : mRuns.get();
    drawRibbon(*mPoints, g, mH, mV, mOptions.trapezoid, visible, runs);
    drawPath(*mPoints, g, mH, mV, mOptions.secondTicks, visible, runs);
    // drawPath's guard has restored the caller's pen, so the mark keeps the caller's pen width and
    // only its colour changes.
    if (mSixtyFoot) {
        PainterStateGuard guard(g);
        QPen pen = g.pen();
        pen.setColor(kSixtyFootColor);
        g.setPen(pen);
        std::vector<QLine> mark{markLine(*mSixtyFoot, tableCross(*mSixtyFoot, kSixtyFootLength), mH, mV)};
        drawLines(g, mark, visible);
    }
}

// Binary search for any point within `tolerance` of fromTime; otherwise the point where the search
// stopped. Example: times 0 to 4, fromTime 2.5 and tolerance 0.05 end with lo 3, the first later
// point; fromTime -1 ends at index 0.
size_t TrackDrawing::FirstPartIndex(std::span<const DataPoint> points, double fromTime, double tolerance) {
    if (points.empty()) {
        return 0;
    }
    int64_t lo = 0;
    int64_t hi = static_cast<int64_t>(points.size()) - 1;
    int64_t mid = (lo + hi) / 2;
    while (lo < hi) {
        const double t = points[static_cast<size_t>(mid)].time;
        if (std::abs(t - fromTime) < tolerance) {
            return static_cast<size_t>(mid);
        }
        if (fromTime < t) {
            hi = mid - 1;
        } else {
            lo = mid + 1;
        }
        mid = (lo + hi) / 2;
    }
    // The search may end one below the start (hi = mid - 1 at index 0).
    return static_cast<size_t>(std::clamp<int64_t>(lo, 0, static_cast<int64_t>(points.size()) - 1));
}

void TrackDrawing::DrawPart(std::span<const DataPoint> points, double samplesPerSecond,
                            const std::optional<DataPoint>& sixtyFoot, QPainter& g, int32_t h, int32_t v,
                            double fromTime, double toTime, const Options& options, const QRect& visible) {
    PainterStateGuard guard(g);
    std::vector<QLine>& lines = reusedVector<QLine>();
    const auto add = [&lines, &visible](const QLine& line) {
        if (touches(visible, line)) {
            lines.push_back(line);
        }
    };
    if (!points.empty()) {
        // Half a sample interval: at 10 samples per second this is 0.05 s.
        const size_t first = FirstPartIndex(points, fromTime, 0.5 / samplesPerSecond);
        size_t end = first;
        // Takes points up to and including toTime.
        while (end < points.size() && points[end].time <= toTime) {
            ++end;
        }
        const std::span<const DataPoint> part = points.subspan(first, end - first);
        const auto halfWidth = [](const DataPoint& p) {
            const double c = p.cornering;
            // The same 10 × (|c| + 0.2) as the whole ribbon but with no cap at 25, combined with
            // the exact angle instead of whole degrees. Where cornering exceeds 2.3, or the angle
            // is not a whole degree, a part's ribbon can differ from the whole track's.
            return std::abs(c < 0.0 ? c - 0.2 : c + 0.2) * 10.0;
        };
        walkRibbon(part, g, h, v, options.trapezoid, visible, halfWidth,
                   [](const DataPoint& p, double length) { return exactCross(p.angle(), length); });
        // Ticks count from the whole second below fromTime. Example: fromTime 12.7 places the
        // first tick at the first point at or after 13.0 s.
        double markTime = std::floor(fromTime);
        TickSpacing ticks;
        for (size_t i = 0; i < part.size(); ++i) {
            const DataPoint& p = part[i];
            if (i > 0) {
                const DataPoint& q = part[i - 1];
                // Unlike drawPath, a segment is added even when both ends floor to the same pixel.
                add(QLine(IFloor(q.X - h), IFloor(q.Y - v), IFloor(p.X - h), IFloor(p.Y - v)));
            }
            if (p.time - markTime >= 1.0) {
                if (options.secondTicks && ticks.Take(QPoint(IFloor(p.X - h), IFloor(p.Y - v)))) {
                    add(markLine(p, exactCross(p.angle(), kTickLength), h, v));
                }
                markTime += 1.0;
            }
        }
        g.setPen(linePen(kPathColor, 2));
        drawLines(g, lines, visible);
    }
    // The mark is drawn only when its time lies within the part, ends included.
    if (sixtyFoot && fromTime <= sixtyFoot->time && sixtyFoot->time <= toTime) {
        g.setPen(linePen(kSixtyFootColor, 2));
        std::vector<QLine> mark{markLine(*sixtyFoot, exactCross(sixtyFoot->angle(), kSixtyFootLength), h, v)};
        drawLines(g, mark, visible);
    }
}

TrackDrawing::TrackPart::TrackPart(SessionEntry& entry, double fromTime, double toTime,
                                   const Options& options)
    : mPoints(entry.GetPoints()), mSamplesPerSecond(entry.SamplesPerSecond()),
      mSixtyFoot(entry.Get60FootPoint()), mFromTime(fromTime), mToTime(toTime), mOptions(options) {}

void TrackDrawing::TrackPart::Draw(QPainter& g, int32_t h, int32_t v, const QRect& visible) const {
    DrawPart(*mPoints, mSamplesPerSecond, mSixtyFoot, g, h, v, mFromTime, mToTime, mOptions, visible);
}

void TrackDrawing::RotatePoints(std::vector<Point2D>& points, double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (Point2D& p : points) {
        const double x = p.X;
        const double y = p.Y;
        // Each coordinate is rounded to a whole number, so repeated rotations of the same points
        // build up rounding.
        p.X = IRound(c * x - s * y);
        p.Y = IRound(s * x + c * y);
    }
}

std::vector<int32_t> TrackDrawing::Point2DToPolyPointIntArray(const std::vector<Point2D>& points) {
    // Index 0 holds a leading 0 and the x, y pairs follow. Example: (1, 2), (3, 4) give {0, 1, 2,
    // 3, 4}; FillPolygon reads from index 1.
    std::vector<int32_t> polygon{0};
    polygon.reserve(points.size() * 2 + 1);
    for (const Point2D& p : points) {
        polygon.push_back(p.X);
        polygon.push_back(p.Y);
    }
    return polygon;
}

void TrackDrawing::FillPolygon(QPainter& g, const std::vector<int32_t>& polygon, const QColor& color) {
    QPolygon shape;
    // A trailing lone value without its pair is ignored.
    for (size_t i = 1; i + 1 < polygon.size(); i += 2) {
        shape << QPoint(polygon[i], polygon[i + 1]);
    }
    PainterStateGuard guard(g);
    // No pen, so the polygon is filled without an outline.
    g.setPen(Qt::NoPen);
    g.setBrush(color);
    g.drawPolygon(shape);
}
