/*
 * Draws time strips for the shown sessions: each name in mStripNames picks a quantity and a third
 * of the plot height, and each session's samples become a polyline against time, the current
 * session last in its own colour. The zoom slider's value over 100, times the control width, gives
 * the image width; the scroller shifts it left. Content_Paint draws the strips once into a cached
 * picture of the panel's fully open height, or straight onto the target, then adds the right edge
 * and the playback cursor on every paint.
 */
#include "charts/StripCanvas.h"

#include "charts/ChartGraphics.h"
#include "charts/MiniSlider.h"
#include "charts/StripCanvasStyle.h"
#include "core/IntegerMath.h"
#include "core/widgets/DblBfrCanvas.h"
#include "platform/QtBoundary.h"

#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

using IntegerMath::IRound;
using IntegerMath::ITrunc;
using namespace ChartGraphics;
using namespace StripCanvasStyle;

namespace {

// Grid loops stop here whatever the scale: past it the lines lie outside the strip anyway.
constexpr int kMostGridLines = 1000;

constexpr QRgb kGrid = 0xC0C0C0;
constexpr QRgb kZeroLine = 0x404040;
constexpr QRgb kHalfStep = 0xE0E0E0;
constexpr QRgb kVerticalHalfStep = 0xF0F0F0;
constexpr QRgb kRedline = 0xFF0000;
constexpr QRgb kOtherSession = 0x00BF93;
constexpr QRgb kCurrentSession = 0xC48700;

enum class Quantity { None, RPM, Speed, Cornering, Acceleration, TotalG, Vertical };

// Case-insensitive; an unknown name gives None, and DrawData leaves that strip empty.
Quantity quantityNamed(const QString& name) {
    static const std::pair<const char*, Quantity> names[] = {{"RPM", Quantity::RPM},
                                                             {"Speed", Quantity::Speed},
                                                             {"Cornering", Quantity::Cornering},
                                                             {"Acceleration", Quantity::Acceleration},
                                                             {"Total G", Quantity::TotalG},
                                                             {"Vertical", Quantity::Vertical}};
    for (const auto& [text, quantity] : names) {
        if (name.compare(QLatin1String(text), Qt::CaseInsensitive) == 0) {
            return quantity;
        }
    }
    return Quantity::None;
}

// Zero, negative, infinite and undefined values are turned away before they divide.
bool usable(double divisor) {
    return std::isfinite(divisor) && divisor > 0;
}

} // namespace

// One strip as its drawer sees it: where it lies and how the time axis maps to x.
struct StripCanvas::Strip {
    int top = 0;
    int height = 0;
    int offset = 0;       // X: the content x of image x 0
    int imageWidth = 0;   // W
    int controlWidth = 0; // B
    double endTime = 0;   // E

    // Image-relative: 0 at time 0, imageWidth − 1 at endTime; with width 1001 and end 100 s, 12.34
    // s lands at 123. Callers add offset for the control's x.
    int xOf(double time) const { return IRound(time * (imageWidth - 1) / endTime); }
    void horizontal(QPainter& g, int y) const { DrawLine(g, offset, y, offset + imageWidth - 1, y); }
    void pairAround(QPainter& g, int mid, int distance) const {
        horizontal(g, mid - distance);
        horizontal(g, mid + distance);
    }
};

void StripCanvas::Rescale() {
    // Rescale lets the slider's maximum shrink too; other updates only raise it.
    updateZoomAndScroll(true);
}

double StripCanvas::endTime() const {
    return mSessions ? mSessions->EndTime() : 0.0;
}

void StripCanvas::updateZoomAndScroll(bool rescale) {
    // A control no taller than the bar hides the zoom and scroll controls and collapses their
    // ranges.
    const bool barShown = kBarHeight < height();
    for (QWidget* control : {static_cast<QWidget*>(mAreaScroller), static_cast<QWidget*>(mStripSlider),
                             static_cast<QWidget*>(mLargeImage), static_cast<QWidget*>(mSmallImage)}) {
        control->setVisible(barShown);
    }
    const int w = width();
    if (barShown) {
        // About 40 pixels per second at the slider's right end.
        const double most = endTime() * 40 / w * 100;
        // Slider value v gives an image v/100 × w wide, so at v = most the image is endTime × 40:
        // end 300 s on width 800 gives most 1500 and an image 12 000 wide.
        if (std::isfinite(most) && (rescale || mStripSlider->Minimum() < most)) {
            mStripSlider->SetMaximum(IRound(most));
        }
        mAreaScroller->setPageStep(w - 20);
        // The scroll range is the part of the image beyond the control.
        mAreaScroller->setMaximum(ImageWidth() - w);
    } else {
        mStripSlider->SetMaximum(mStripSlider->Minimum() + 1);
        mAreaScroller->setMaximum(mAreaScroller->minimum());
    }
}

int StripCanvas::ImageWidth() const {
    // Value 250 on width 800 gives 2000.
    return ITrunc(mStripSlider->Value() / 100 * width());
}

void StripCanvas::ClearCache() {
    if (mImageCache) {
        // The buffer is kept as a spare, so the next cache of the same pixel size reuses it.
        mSpareImage = std::move(*mImageCache);
        mImageCache.reset();
    }
}

void StripCanvas::RefreshNow() {
    ClearCache();
    mContent->RefreshNow(true);
}

void StripCanvas::SetCurrentHOffset(int offset) {
    const int before = mAreaScroller->value();
    mAreaScroller->setValue(-offset);
    // setValue clamps; when the value ends where it was, the content is repainted here, so the
    // call still redraws.
    if (mAreaScroller->value() == before) {
        mContent->RefreshNow(true);
    }
}

int StripCanvas::GetCurrentHOffset() const {
    return -mAreaScroller->value();
}

double StripCanvas::GetCurrentHScale() const {
    return mStripSlider->Value() * 1.0 / 100;
}

void StripCanvas::StripSlider_ValueChanged() {
    // Zoom changes the image width, so the scroll range and the cache must follow.
    mAreaScroller->setMaximum(ImageWidth() - width());
    ClearCache();
    mContent->RefreshNow(true);
}

void StripCanvas::AreaScroller_ValueChanged() {
    ClearCache();
    mContent->RefreshNow(true);
}

void StripCanvas::Content_Paint(QPainter& g) {
    PenKeeper pen(g);
    const int contentWidth = mContent->width();
    const int ultimateHeight = ask<int>(mOwner.GetUltimateHeight);
    // Cached at the fully open height, so a partly open panel shows the top of the same picture.
    // Sizes are in device pixels; a spare of exactly that size is reused.
    if (CacheImage && !mImageCache && contentWidth > 0 && ultimateHeight > 0) {
        const qreal ratio = mContent->devicePixelRatioF();
        const QSize pixels(qRound(contentWidth * ratio), qRound(ultimateHeight * ratio));
        QImage picture =
            mSpareImage.size() == pixels ? std::move(mSpareImage) : QImage(pixels, QImage::Format_RGB32);
        mSpareImage = QImage();
        // A picture that cannot be made is no error: the strips are then drawn straight onto the target.
        if (!picture.isNull()) {
            picture.setDevicePixelRatio(ratio);
            QPainter pictGraphics(&picture);
            DblBfrCanvas::PreparePictFromGraphics(pictGraphics, g);
            drawStrips(pictGraphics, ultimateHeight);
            pictGraphics.end();
            mImageCache = std::move(picture);
        }
    }
    if (mImageCache) {
        g.drawImage(QPoint(0, 0), *mImageCache);
    } else {
        drawStrips(g, ultimateHeight);
    }
    SetColor(g, kBlack);
    DrawLine(g, contentWidth - 1, 0, contentWidth - 1, mContent->height() - 1);
    // The cursor is outside the cache, so a new playback time repaints without redrawing the
    // strips. Example: time 30 s, zoom 2.0, content width 801, end 120 s: 30 × 1600 / 120 = 400;
    // scrolled by 150 it lands at x 250.
    if (mShowsTimeCursor) {
        const double end = endTime();
        const double x = (mSessions ? mSessions->PlaybackTime() : 0.0) *
                         ((mStripSlider->Value() * 1.0 / 100) * (contentWidth - 1)) / end;
        if (usable(end)) {
            SetColor(g, 0xFF0000);
            const int at = IRound(x) - mAreaScroller->value();
            DrawLine(g, at, 0, at, ultimateHeight - 1);
        }
    }
}

void StripCanvas::drawSecondDots(QPainter& g, int offset, int imageWidth, int controlWidth, int plotHeight,
                                 double end) {
    // The columns of the seconds in view, each once (at zoom 100 an hour has several seconds per column),
    // as runs of neighbouring columns. In 64 bits: at 40 pixels per second the product passes 2^31 after
    // two hours.
    std::vector<std::pair<int, int>> runs; // first column, count
    // k starts at 1, so no line at time 0. With end 100 s and an image 1001 wide the lines fall at
    // 10, 20 and on; when seconds share a column, the repeat of the last run's column is skipped.
    const int64_t seconds = static_cast<int64_t>(std::floor(end));
    for (int64_t k = 1; k <= seconds; ++k) {
        const int x = offset + IRound(static_cast<double>(int64_t(imageWidth - 1) * k) / end);
        if (x > controlWidth) {
            break; // the lines only move further right
        }
        if (x < 0 || (!runs.empty() && runs.back().first + runs.back().second - 1 == x)) {
            continue;
        }
        // A column next to the run extends it, so each dotted row fills one rectangle per run.
        if (!runs.empty() && runs.back().first + runs.back().second == x) {
            ++runs.back().second;
        } else {
            runs.emplace_back(x, 1);
        }
    }
    // Each second's dotted line is two pixels on and two off, all the way down the strips.
    for (int y = 0; y <= plotHeight - 1; y += 4) {
        for (const auto& [x, count] : runs) {
            FillRect(g, x, y, count, 2);
        }
    }
}

void StripCanvas::drawStrips(QPainter& g, int height) {
    // The background covers the panel's fully open height, as the cached picture does.
    g.fillRect(0, 0, mContent->width(), height, Qt::white);
    DrawData(g);
}

void StripCanvas::DrawData(QPainter& g) {
    // Counts the samples examined in this redraw; drawStrip adds to it.
    mSamplesVisited = 0;
    const int current = mSessions ? mSessions->CurrentIndex() : 0;
    const int sessions = mSessions ? mSessions->Count() : 0;
    const double end = endTime();
    const int ultimateHeight = ask<int>(mOwner.GetUltimateHeight);
    const int plotHeight = ultimateHeight - kBarHeight;
    // Strips tile without gaps: plot height 100 gives tops 0, 33 and 66 with heights 33, 33 and
    // 34.
    const double stripHeight = plotHeight / 3.0;
    const int controlWidth = width();
    const int imageWidth = ITrunc(controlWidth * (mStripSlider->Value() * 1.0 / 100));
    const int offset = -mAreaScroller->value();

    // Underpaint goes below everything, Overpaint on top of the curves.
    if (mOwner.Underpaint) {
        mOwner.Underpaint(g);
    }
    SetColor(g, kBlack);
    DrawLine(g, offset, 0, offset + imageWidth, 0);

    // One dotted line per second. In 64 bits: at 40 pixels per second the product passes 2^31 after two
    // hours.
    SetColor(g, kGrid);
    if (usable(end)) {
        drawSecondDots(g, offset, imageWidth, controlWidth, plotHeight, end);
    }
    SetColor(g, kBlack);
    DrawLine(g, offset, ITrunc(stripHeight), offset + imageWidth - 1, ITrunc(stripHeight));
    DrawLine(g, offset, ITrunc(stripHeight * 2), offset + imageWidth - 1, ITrunc(stripHeight * 2));

    const QFont oldFont = g.font();
    g.setFont(labelFont());
    // Without sessions there are no maxima to read and nothing to draw in the strips.
    if (sessions > 0) {
        const QStringList names = mStripNames;
        std::vector<ShownSessions::Scales> scales;
        for (int j = 0; j < sessions; ++j) {
            scales.push_back(mSessions->ScalesOf(j));
        }
        // The maxima are shared by all sessions so their curves compare on one scale; only RPM
        // uses each session's own redline.
        double maxSpeed = scales[0].maxSpeed;
        double maxCornering = scales[0].maxCornering;
        double maxAccel = scales[0].maxAccel;
        double maxVertical = scales[0].maxVertical;
        for (int j = 1; j < sessions; ++j) {
            maxSpeed = std::max(maxSpeed, scales[j].maxSpeed);
            maxCornering = std::max(maxCornering, scales[j].maxCornering);
            maxAccel = std::max(maxAccel, scales[j].maxAccel);
            maxVertical = std::max(maxVertical, scales[j].maxVertical);
        }
        // Rounds the top speed to a multiple of 5: 87 gives 90, 85 stays 85.
        const double speedScale = std::floor((maxSpeed + 4) / 5) * 5;

        for (int i = 0; i < names.size(); ++i) {
            const Quantity quantity = quantityNamed(names[i]);
            if (quantity == Quantity::None) {
                continue;
            }
            Strip strip;
            strip.top = ITrunc(stripHeight * i);
            strip.height = ITrunc(stripHeight * (i + 1)) - strip.top;
            strip.offset = offset;
            strip.imageWidth = imageWidth;
            strip.controlWidth = controlWidth;
            strip.endTime = end;
            auto scaleFor = [&](int session) -> double {
                switch (quantity) {
                case Quantity::RPM:
                    return scales[session].redline;
                case Quantity::Speed:
                    return speedScale;
                case Quantity::Cornering:
                    return maxCornering;
                case Quantity::Acceleration:
                    return maxAccel;
                case Quantity::TotalG:
                    // Maxima of 1.2 and 0.9 give 1.5.
                    return std::sqrt(maxCornering * maxCornering + maxAccel * maxAccel);
                case Quantity::Vertical:
                    return maxVertical;
                case Quantity::None:
                    break;
                }
                return 0;
            };
            // Only the first session drawn in a strip draws the grid, so the grid lies under every
            // curve; each session redraws the label over the curves drawn before it.
            bool first = true;
            SetColor(g, kOtherSession);
            for (int j = 0; j < sessions; ++j) {
                if (j != current) {
                    drawStrip(g, names[i], strip, mSessions->Samples(j), scaleFor(j), first);
                    first = false;
                }
            }
            // The current session goes last, on top, and only its label area is stored for the
            // strip.
            if (current >= 0 && current < sessions) {
                SetColor(g, kCurrentSession);
                mStripNameAreas[i] =
                    drawStrip(g, names[i], strip, mSessions->Samples(current), scaleFor(current), first);
            }
        }
    }
    g.setFont(oldFont);
    if (mOwner.Overpaint) {
        mOwner.Overpaint(g);
    }
}

// The pixel rows of one quantity in a strip: where a value lies and where a curve starts.
struct StripCanvas::StripScale {
    Quantity quantity;
    int top;
    int height;
    double scale;

    int mid() const { return top + height / 2; }
    int range() const { return height / 2 - 1; }
    int base() const { return top + height; }

    int yOf(const BareDataPoint& p) const {
        switch (quantity) {
        case Quantity::RPM:
            // At the redline the curve sits 5 rows below the top, on the red line drawGrid draws;
            // the product is taken in 64 bits.
            return IRound(base() - IRound(static_cast<double>(int64_t(height - 5) * p.rpm) / scale));
        case Quantity::Speed:
            // Zero speed lies on the strip's bottom row, speedScale 4 rows below the top.
            return IRound((top + height - 1) - IRound(p.mph * (height - 5) / scale));
        case Quantity::Cornering:
            // Full scale reaches one row inside the strip edges: height 100 gives mid 50 and range
            // 49.
            return IRound(mid() - IRound(p.cornering * range() / scale));
        case Quantity::Acceleration:
            return IRound(mid() - IRound(p.acceleration * range() / scale));
        case Quantity::TotalG:
            // Measured up from the bottom edge; full scale reaches the top row.
            return IRound(base() -
                          IRound(std::sqrt(p.acceleration * p.acceleration + p.cornering * p.cornering) *
                                 height / scale));
        case Quantity::Vertical:
            return IRound(mid() - IRound(p.vertical * range() / scale));
        case Quantity::None:
            break;
        }
        return 0;
    }

    // RPM and Speed start at the first sample's height, Total G at the bottom edge, the rest at
    // the zero line.
    int startY(const BareDataPoint& firstSample) const {
        switch (quantity) {
        case Quantity::RPM:
        case Quantity::Speed:
            return yOf(firstSample);
        case Quantity::TotalG:
            return base();
        default:
            return mid();
        }
    }
};

IntRect StripCanvas::drawStrip(QPainter& g, const QString& name, const Strip& strip, const Samples& samples,
                               double scale, bool first) {
    const StripScale rows{quantityNamed(name), strip.top, strip.height, scale};
    // The label box is 12 rows tall and 2 pixels wider than the name.
    const IntRect label(1, strip.top + 1, ITrunc(QFontMetricsF(g.font()).horizontalAdvance(name) + 2), 12);
    {
        // PenKeeper restores the session colour after the label is written in black.
        PenKeeper sessionColour(g);
        if (first) {
            drawGrid(g, rows, strip);
        }
        g.fillRect(label.left, label.top, label.width, label.height, Qt::white);
        SetColor(g, kBlack);
        g.drawText(label.left + 1, label.top + 11, name);
    }
    // A scale, redline or end time of 0 leaves nothing to plot against: the label and grid stay.
    if (!samples || samples->empty() || !usable(strip.endTime) || !usable(scale)) {
        return label;
    }
    // The image columns that are in view.
    const int left = -strip.offset;
    const int right = strip.controlWidth - strip.offset;
    // Samples left of the control only move the previous x, and a sample in the column of the one before
    // draws nothing: find the first sample in view by bisection and each next column by a galloping search,
    // so a redraw costs per pixel column, not per sample, and draws the same pixels.
    auto inColumn = [&](int column) {
        return [this, &strip, column](const BareDataPoint& p) {
            ++mSamplesVisited;
            return strip.xOf(p.time) <= column;
        };
    };
    auto pastColumn = [&](SessionEntry::SampleArray::const_iterator from, int column) {
        // Probes from[0], from[1], from[3], from[7] and on while they stay in the column, then
        // bisects between the last two probes: five samples in the column stop at from[7] and
        // bisect [4, 8). When from[0] is already past, the range is [from, from + 1) and from is
        // returned.
        const auto inIt = inColumn(column);
        const size_t remaining = static_cast<size_t>(samples->end() - from);
        size_t bound = 1;
        while (bound <= remaining && inIt(from[bound - 1])) {
            bound *= 2;
        }
        return std::partition_point(from + bound / 2, from + std::min(bound, remaining), inIt);
    };
    // The bisection needs the samples in time order; this finds the first sample at or right of
    // the left edge.
    const auto firstInView = std::partition_point(samples->begin(), samples->end(), inColumn(left - 1));
    // The first segment starts from the last sample left of the view, so the curve enters at the
    // edge; with none, it starts from column 0.
    int previousX = firstInView == samples->begin() ? 0 : strip.xOf(std::prev(firstInView)->time);
    int previousY = rows.startY(samples->front());
    std::vector<QLine> segments;
    for (auto sample = firstInView; sample != samples->end();) {
        ++mSamplesVisited;
        const int x = strip.xOf(sample->time);
        // The first sample past the right edge ends the plot.
        if (x > right) {
            break;
        }
        if (x != previousX) {
            const int y = rows.yOf(*sample);
            // Samples at or left of the left edge only move the starting point.
            if (x > left) {
                segments.emplace_back(strip.offset + previousX, previousY, strip.offset + x, y);
            }
            previousX = x;
            previousY = y;
        }
        sample = pastColumn(sample + 1, x);
    }
    // All segments go out in one call.
    g.drawLines(segments.data(), static_cast<int>(segments.size()));
    return label;
}

void StripCanvas::drawGrid(QPainter& g, const StripScale& rows, const Strip& strip) {
    const double scale = rows.scale;
    switch (rows.quantity) {
    case Quantity::RPM:
        SetColor(g, kRedline);
        // Row top + 5, where yOf puts the redline.
        DrawLine(g, strip.offset, strip.top + 5, strip.offset + strip.imageWidth, strip.top + 5);
        break;
    case Quantity::Cornering:
    case Quantity::Acceleration: {
        SetColor(g, kZeroLine);
        strip.horizontal(g, rows.mid());
        if (!usable(scale)) {
            break;
        }
        // Rows per unit: range 49 and scale 1.6 give 31, so lines at ±31 and ±15; k = 2 is not
        // below 1.6, so no more.
        const int step = IRound(rows.range() * 1.0 / scale);
        SetColor(g, kGrid);
        strip.pairAround(g, rows.mid(), step);
        SetColor(g, kHalfStep);
        strip.pairAround(g, rows.mid(), step / 2);
        SetColor(g, kGrid);
        for (int k = 2; k < scale && k <= kMostGridLines; ++k) {
            strip.pairAround(g, rows.mid(), k * step);
        }
        break;
    }
    case Quantity::TotalG: {
        SetColor(g, kZeroLine);
        strip.horizontal(g, rows.base());
        if (!usable(scale)) {
            break;
        }
        const int step = IRound(strip.height * 1.0 / scale);
        SetColor(g, kGrid);
        strip.horizontal(g, rows.base() - step);
        SetColor(g, kHalfStep);
        strip.horizontal(g, rows.base() - step / 2);
        SetColor(g, kGrid);
        for (int k = 2; k < scale && k <= kMostGridLines; ++k) {
            strip.horizontal(g, rows.base() - k * step);
        }
        break;
    }
    case Quantity::Vertical: {
        SetColor(g, kZeroLine);
        strip.horizontal(g, rows.mid());
        if (!usable(scale)) {
            break;
        }
        // Rows per 0.1: range 49 and scale 0.25 give 20; n starts at 3, which gets only a half
        // line at 2.5 steps, while n 2 and 1 get full lines with half lines at 1.5 and 0.5 steps.
        const int step = IRound(rows.range() * 0.1 / scale);
        SetColor(g, kGrid);
        strip.pairAround(g, rows.mid(), step);
        SetColor(g, kVerticalHalfStep);
        strip.pairAround(g, rows.mid(), step / 2);
        for (int n = std::min(IntegerMath::IFloor(scale * 10 + 0.99), kMostGridLines); n >= 1; --n) {
            if (n * 0.1 < scale) {
                SetColor(g, kGrid);
                strip.pairAround(g, rows.mid(), step * n);
            }
            SetColor(g, kVerticalHalfStep);
            strip.horizontal(g, IRound(rows.mid() - (n - 0.5) * step));
            strip.horizontal(g, IRound(rows.mid() + (n - 0.5) * step));
        }
        break;
    }
    case Quantity::Speed:
    // Speed gets no grid.
    case Quantity::None:
        break;
    }
}
