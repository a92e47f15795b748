/*
 * Follows the pointer over the map's drawing area and finds the nearest track point that lies
 * inside the area, in view pixels after the scroll values are taken off. Enter supplies the points
 * and evaluates the pointer where it is, and Move evaluates it again. Exit swaps in an empty list,
 * so the search finds nothing and the readout is cleared. Four -1 coordinates mean no readout is
 * shown. FindClosestPoint erases any old line by repainting its rectangle, then either stores the
 * new pair and shows the tooltip, or repaints the whole area and puts the help text back.
 * Overpaint draws the stored line during the area's paint.
 */
#include "map/MapHover.h"

#include "core/IntegerMath.h"
#include "core/NumberFormat.h"
#include "core/widgets/DblBfrCanvas.h"

#include <QCursor>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

// A new readout needs the pointer within 40 px of a point; a readout already shown stays until the
// pointer is 50 px away.
constexpr double kReadoutDistance = 40.0;
constexpr double kShownReadoutDistance = 50.0;

// Values under 0.001 either way show a dash field. Otherwise the magnitude is printed with the
// suffix for its sign, so cornering of -0.25 gives "0.250 L".
QString gText(double g, const char* negative, const char* positive) {
    if (std::abs(g) < 0.001) {
        return QStringLiteral(" ----- ");
    }
    if (g < 0.0) {
        return FormatNumber(-g, u"0.000") + QLatin1String(negative);
    }
    return FormatNumber(g, u"0.000") + QLatin1String(positive);
}

} // namespace

MapHover::MapHover(DblBfrCanvas& drawArea, const QScrollBar& hScroll, const QScrollBar& vScroll)
    : mDrawArea(drawArea), mHScroll(hScroll), mVScroll(vScroll),
      kEmptyPoints(std::make_shared<const SessionEntry::PointArray>()), mCurPoints(kEmptyPoints) {}

void MapHover::SetHelpTag(const QString& text) {
    mOtherHelpTag = text;
    // While a readout is shown, the tooltip holds the readout, so the new help text waits until
    // FindClosestPoint puts it back.
    if (!Shown()) {
        mDrawArea.setToolTip(text);
    }
}

void MapHover::Overpaint(QPainter& g) const {
    if (!Shown()) {
        return;
    }
    const QPen pen = g.pen();
    QPen line(QColor(0, 0, 0), 3);
    line.setCapStyle(Qt::SquareCap);
    g.setPen(line);
    g.drawLine(mMouseX, mMouseY, mClosestX, mClosestY);
    g.setPen(pen);
}

bool MapHover::Shown() const {
    return mClosestX != -1 && mClosestY != -1 && mMouseX != -1 && mMouseY != -1;
}

void MapHover::Enter(SessionEntry::PointArrayPtr points) {
    mCurPoints = std::move(points);
    MoveToPointer();
}

void MapHover::Exit() {
    mCurPoints = kEmptyPoints;
    FindClosestPoint(-1, -1);
}

void MapHover::Move(int32_t x, int32_t y) {
    FindClosestPoint(x, y);
}

void MapHover::MoveToPointer() {
    const QPoint p = mDrawArea.mapFromGlobal(QCursor::pos());
    FindClosestPoint(p.x(), p.y());
}

void MapHover::FindClosestPoint(int32_t x, int32_t y) {
    // A position equal to the stored pointer changes nothing. While no readout is shown both
    // stored values are -1, so a call with -1, -1 then returns at once.
    if (x == mMouseX && y == mMouseY) {
        return;
    }
    const int32_t h = mHScroll.value();
    const int32_t v = mVScroll.value();
    const int32_t width = mDrawArea.width();
    const int32_t height = mDrawArea.height();
    double bestDistance = 1000000.0;
    size_t bestIndex = 0;
    int32_t bestX = -1;
    int32_t bestY = -1;
    const SessionEntry::PointArray& points = *mCurPoints;
    // Scans from the last point down. Because the comparison below is strict, equal distances keep
    // the higher index. Points outside the drawing area are skipped, so track that is out of view
    // never gets a readout.
    for (size_t i = points.size(); i-- > 0;) {
        const int32_t px = IntegerMath::ITrunc(points[i].X - h);
        const int32_t py = IntegerMath::ITrunc(points[i].Y - v);
        if (px < 0 || px >= width || py < 0 || py >= height) {
            continue;
        }
        const double dx = x - px;
        const double dy = y - py;
        const double d = std::sqrt(dx * dx + dy * dy);
        if (d < bestDistance) {
            bestDistance = d;
            bestIndex = i;
            bestX = px;
            bestY = py;
        }
    }
    // The line's bounds, grown by 4 px on each side to cover its 3 px square caps. Mouse (10, 20)
    // and point (30, 5) give x 6, y 1, width 28 and height 23.
    const auto lineRect = [this] {
        return QRect(std::min(mClosestX, mMouseX) - 4, std::min(mClosestY, mMouseY) - 4,
                     std::abs(mClosestX - mMouseX) + 8, std::abs(mClosestY - mMouseY) + 8);
    };
    double threshold = kReadoutDistance;
    if (Shown()) {
        const QRect old = lineRect();
        mDrawArea.RefreshRectNow(old.x(), old.y(), old.width(), old.height(), false);
        mClosestX = mClosestY = mMouseX = mMouseY = -1;
        threshold = kShownReadoutDistance;
    }
    // A -1 position from Exit, or a search that found no visible point, fails here.
    if (bestX != -1 && bestY != -1 && x != -1 && y != -1 && bestDistance < threshold) {
        mClosestX = bestX;
        mClosestY = bestY;
        mMouseX = x;
        mMouseY = y;
        const QRect line = lineRect();
        mDrawArea.RefreshRectNow(line.x(), line.y(), line.width(), line.height(), false);
        mReadoutText = ReadoutTextFor(points[bestIndex]);
        mDrawArea.setToolTip(QString());
        QToolTip::showText(QCursor::pos() + QPoint(16, 16), mReadoutText, &mDrawArea);
        return;
    }
    mDrawArea.RefreshNow(false);
    if (!mOtherHelpTag.isEmpty()) {
        QToolTip::hideText();
        mDrawArea.setToolTip(mOtherHelpTag);
    }
}

QString MapHover::ReadoutTextFor(const DataPoint& point) {
    const double totalG =
        std::sqrt(point.acceleration * point.acceleration + point.cornering * point.cornering);
    return QStringLiteral("Time: %1\nCalc MPH: %2\nLat. Accel: %3\nLong. Accel: %4\nTotal G: %5\nRPM: %6")
        .arg(FormatNumber(point.time, u"0.00"), FormatNumber(point.mph, u"0.000"),
             gText(point.cornering, " L", " R"), gText(point.acceleration, " B", " A"),
             FormatNumber(totalG, u"0.000"), FormatNumber(point.rpm, u"0"));
}
