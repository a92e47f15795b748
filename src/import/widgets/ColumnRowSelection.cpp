/*
 * Draws a delimited-text preview in a child drawing area with a vertical and a horizontal scroll
 * bar, which LayOutParts places on each resize. The widget filters events of those three parts:
 * the drawing area's paint events go to FileDisplay_Paint, and wheel events from any part become
 * whole-step scroll bar moves. SetInputFile and SetText measure one column width from a Latin-1
 * advance table, then Show installs the text and sets the scroll ranges. Row height follows the
 * font's measured minimum, and each scroll repaints and signals the owner.
 */
#include "import/widgets/ColumnRowSelection.h"

#include "core/IntegerMath.h"
#include "platform/RepaintingWait.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace {

// The vertical bar's width and the horizontal bar's height; the drawing area is the widget less
// this on the right and at the bottom.
constexpr int32_t kScrollBarSize = 16;
constexpr int32_t kWheelStep = 120; // one notch of angleDelta
const QColor kGreyRow(0xE0, 0xE0, 0xE0);
const QColor kWhiteRow(0xFF, 0xFF, 0xFF);

// More characters than a drawing area shows on a cell's first line; a cell of a binary file may be megabytes
// long, and laying all of it out would stall the dialog.
constexpr qsizetype kMostDrawnCharacters = 2000;

// Chosen by file row, not by band, so a stripe moves with its row when scrolled: odd rows grey,
// even rows white.
QColor shadeOf(int32_t row) {
    return row % 2 != 0 ? kGreyRow : kWhiteRow;
}
// The opposite shade, used for the divider after each fixed-width cell so it stands out on the
// row's stripe.
QColor otherShadeOf(int32_t row) {
    return row % 2 != 0 ? kWhiteRow : kGreyRow;
}

// The range is empty until text is shown; tracking makes valueChanged fire during a drag, so the
// grid follows the thumb.
QScrollBar* makeScrollBar(Qt::Orientation orientation, QWidget* parent) {
    auto* bar = new QScrollBar(orientation, parent);
    bar->setRange(0, 0);
    bar->setSingleStep(1);
    bar->setPageStep(20);
    bar->setTracking(true);
    return bar;
}

// The width of each Latin-1 character in the font, for measuring the column width of long files quickly.
DelimitedText::CharAdvances advancesOf(const QFont& font) {
    // QChar(c) below 256 is the Latin-1 character of that code, the same decoding DrawnText uses.
    const QFontMetricsF metrics(font);
    DelimitedText::CharAdvances advances{};
    for (int c = 0; c < 256; ++c) {
        advances[static_cast<size_t>(c)] = static_cast<float>(metrics.horizontalAdvance(QChar(c)));
    }
    return advances;
}

} // namespace

ColumnRowSelection::ColumnRowSelection(QWidget* parent)
    : QWidget(parent), mFont(QApplication::font()), mFileDisplay(new QWidget(this)),
      mVScroll(makeScrollBar(Qt::Vertical, this)), mHScroll(makeScrollBar(Qt::Horizontal, this)) {
    setFocusPolicy(Qt::NoFocus);
    mFont.setPointSizeF(10);
    mFileDisplay->setAutoFillBackground(true);
    mFileDisplay->setFocusPolicy(Qt::NoFocus);
    // Paint events of the drawing area and wheel events of all three parts are handled in
    // eventFilter rather than by each part.
    for (QWidget* part : {mFileDisplay, static_cast<QWidget*>(mVScroll), static_cast<QWidget*>(mHScroll)}) {
        part->installEventFilter(this);
    }
    connect(mVScroll, &QScrollBar::valueChanged, this, [this] { ScrollBar_ValueChanged(mVScroll); });
    connect(mHScroll, &QScrollBar::valueChanged, this, [this] { ScrollBar_ValueChanged(mHScroll); });
    resize(60, 61);
    MeasureRowHeight();
    // Set directly because MeasureRowHeight calls SetRowHeight only when the measured minimum
    // differs from the initial 4.
    mRowHeight = mMinRowHeight;
    mVScroll->setPageStep(IntegerMath::IMax(1, (DrawingHeight() - 1.0) / mRowHeight));
}

int32_t ColumnRowSelection::DrawingWidth() const {
    return width() - kScrollBarSize;
}

int32_t ColumnRowSelection::DrawingHeight() const {
    return height() - kScrollBarSize;
}

void ColumnRowSelection::resizeEvent(QResizeEvent*) {
    LayOutParts();
}

void ColumnRowSelection::LayOutParts() {
    // The drawing area starts one pixel in; each scroll bar reaches one pixel past the edge.
    mFileDisplay->setGeometry(1, 1, DrawingWidth(), DrawingHeight());
    mVScroll->setGeometry(width() - kScrollBarSize + 1, 0, kScrollBarSize, height() - kScrollBarSize + 1);
    mHScroll->setGeometry(0, height() - kScrollBarSize + 1, width() - kScrollBarSize + 1, kScrollBarSize);
}

void ColumnRowSelection::SetInputFile(const FolderItem& file) {
    LayOutParts(); // a hidden grid hears of its size only when it is shown
    const DelimitedText::CharAdvances advances = advancesOf(mFont);
    const int32_t maxWidth = DrawingWidth();
    DelimitedText text;
    int32_t columnWidth = 0;
    // Reading and measuring a file of a gigabyte takes many seconds: the windows repaint meanwhile.
    runWhileRepainting([&] {
        // Read into a local: if reading or measuring throws, mText, the column width and the
        // scroll ranges stay as they were, since only Show replaces them.
        text = DelimitedText::ReadFile(file, mDelimiter);
        columnWidth = text.ColumnWidth(advances, maxWidth, mMinColWidth);
    });
    Show(std::move(text), columnWidth);
}

void ColumnRowSelection::SetText(DelimitedText text) {
    LayOutParts();
    const int32_t columnWidth = text.ColumnWidth(advancesOf(mFont), DrawingWidth(), mMinColWidth);
    Show(std::move(text), columnWidth);
}

void ColumnRowSelection::Show(DelimitedText text, int32_t columnWidth) {
    mText = std::move(text);
    mColumnWidth = columnWidth;
    // The last cell takes the rest of a row, so the leftmost column goes up to MaxColumns - 2,
    // which still shows the last fixed column and the final cell. QScrollBar clamps its value into
    // the new range.
    mHScroll->setMaximum(std::max(0, MaxColumns() - 2));
    mHScroll->setPageStep(std::max(1, DrawingWidth() / mColumnWidth));
    UpdateVScrollRange();
    mFileDisplay->update();
}

void ColumnRowSelection::UpdateVScrollRange() {
    // Partial rows count as bands: a drawing height of 214 with rows of 18 gives ceil(11.9) = 12
    // bands, so 100 rows (last row 99) scroll to at most 88.
    const int32_t bands =
        mRowHeight > 0 ? static_cast<int32_t>(std::ceil(double(DrawingHeight()) / mRowHeight)) : 0;
    mVScroll->setMaximum(std::max(0, LastRow() + 1 - bands));
}

void ColumnRowSelection::SetMinColWidth(int32_t width) {
    // Non-positive widths are ignored; raising the minimum widens the columns at once, lowering it
    // leaves the current width.
    if (width <= 0) {
        return;
    }
    mMinColWidth = width;
    if (mColumnWidth < width) {
        mColumnWidth = width;
        mHScroll->setPageStep(IntegerMath::IMax(1, double(DrawingWidth()) / mColumnWidth - 1));
        mFileDisplay->update();
    }
}

void ColumnRowSelection::SetMinRowHeight(int32_t height) {
    if (height <= 0 || height == mMinRowHeight) {
        return;
    }
    mMinRowHeight = height;
    if (mRowHeight < height) {
        SetRowHeight(height);
    }
}

void ColumnRowSelection::SetRowHeight(int32_t height) {
    // Kept at least the minimum and at most the drawing height, unless the minimum is taller: with
    // a drawing height of 214 and a minimum of 16, 300 becomes 214 and 10 becomes 16.
    const int32_t limited =
        height < mMinRowHeight ? mMinRowHeight : std::min(height, std::max(DrawingHeight(), mMinRowHeight));
    if (limited == mRowHeight) {
        return;
    }
    mRowHeight = limited;
    UpdateVScrollRange();
    mVScroll->setPageStep(IntegerMath::IMax(1, (DrawingHeight() - 1.0) / mRowHeight));
}

void ColumnRowSelection::SetTextFont(const QString& family) {
    mFont.setFamily(family);
    MeasureRowHeight();
}

void ColumnRowSelection::SetTextSize(qreal points) {
    if (points > 0) {
        mFont.setPointSizeF(points);
    }
    MeasureRowHeight();
}

void ColumnRowSelection::MeasureRowHeight() {
    const QFontMetricsF metrics(mFont);
    // Measured on Mg, which has a capital and a descender; the truncated height plus 4 pixels is
    // the smallest row.
    const QRectF box = metrics.boundingRect(QRectF(0, 0, 1000, 1000), Qt::TextWordWrap, QStringLiteral("Mg"));
    const int32_t minimum = IntegerMath::ITrunc(box.height()) + 4;
    if (minimum != mMinRowHeight) {
        mMinRowHeight = minimum;
        if (mRowHeight < minimum) {
            SetRowHeight(minimum);
        }
    }
}

void ColumnRowSelection::ScrollBar_ValueChanged(QScrollBar* bar) {
    // The owner hears of the scroll before the immediate repaint, so whatever it changes for the
    // new position is in place when the rows are drawn.
    mFileDisplay->update();
    if (bar == mVScroll) {
        emit VScrollChanged();
    } else {
        emit HScrollChanged();
    }
    mFileDisplay->repaint();
}

bool ColumnRowSelection::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && watched == mFileDisplay) {
        FileDisplay_Paint();
        return true;
    }
    if (event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        // Over the drawing area both directions scroll; over a scroll bar only its own.
        Wheel(wheel->angleDelta(), watched != mVScroll, watched != mHScroll);
        // Consumed so that a scroll bar does not also scroll by its own wheel handling.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ColumnRowSelection::Wheel(const QPoint& angleDelta, bool horizontal, bool vertical) {
    // Qt counts turning away from the user as positive; that scrolls towards earlier rows and columns.
    mWheelRest -= QPoint(horizontal ? angleDelta.x() : 0, vertical ? angleDelta.y() : 0);
    // Division truncates toward zero, so the rest keeps its sign: two turns of 60 away from the
    // user leave rests of -60, then -120; only the second scrolls one row up, leaving 0.
    const int32_t columns = mWheelRest.x() / kWheelStep;
    const int32_t rows = mWheelRest.y() / kWheelStep;
    mWheelRest -= QPoint(columns * kWheelStep, rows * kWheelStep);
    if (columns != 0) {
        mHScroll->setValue(mHScroll->value() + columns);
    }
    if (rows != 0) {
        mVScroll->setValue(mVScroll->value() + rows);
    }
}

QString ColumnRowSelection::DrawnText(int32_t row, int32_t column) const {
    // The bytes are cut to kMostDrawnCharacters before decoding, so a huge cell costs no more to
    // draw than a long line.
    return QString::fromLatin1(
        mText.CellBytes(row, column)
            .first(std::min(mText.CellBytes(row, column).size(), kMostDrawnCharacters)));
}

void ColumnRowSelection::FileDisplay_Paint() {
    QPainter painter(mFileDisplay);
    painter.setFont(mFont);
    painter.setPen(Qt::black);
    const int32_t w = mFileDisplay->width();
    const int32_t h = mFileDisplay->height();
    const int32_t r = mRowHeight;
    const int32_t c = mColumnWidth;
    const int32_t top = mVScroll->value();
    const int32_t left = mHScroll->value();
    const int32_t bands = r > 0 ? static_cast<int32_t>(std::ceil(double(h) / r)) : 0;
    const int textFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    // Text that wraps shows its first line only, not the top of the second within a tall band.
    const int32_t textBottom =
        std::min(r, 2 + static_cast<int32_t>(std::ceil(QFontMetricsF(mFont).height())));

    int32_t band = 0;
    for (; band < bands && top + band <= LastRow(); ++band) {
        const int32_t row = top + band;
        const int32_t y = band * r;
        painter.fillRect(0, y, w, r, shadeOf(row));
        int32_t x = 0;
        const int32_t cells = mText.CellCount(row);
        // Each cell but the row's last gets a slot of width c; if the row has no more cells than
        // the scroll position, this loop draws none and the last cell starts at the left edge.
        for (int32_t column = left; column <= cells - 2 && x < w; ++column) {
            // Only a cell's first line shows; text that does not fit its slot is cut at the slot's edge.
            painter.save();
            painter.setClipRect(x, y, c, textBottom);
            // The text rectangle is full height so that wrapping lays out as usual; the clip then
            // leaves only the first line, inset 2 pixels and 5 narrower than the slot.
            painter.drawText(QRectF(x + 2, y + 2, c - 5, h), textFlags, DrawnText(row, column));
            painter.restore();
            painter.setPen(otherShadeOf(row));
            painter.drawLine(x + c, y, x + c, y + r);
            painter.setPen(Qt::black);
            x += c;
        }
        if (x < w && cells > 0) {
            painter.save();
            painter.setClipRect(x, y, w - x, textBottom);
            painter.drawText(QRectF(x + 2, y + 2, w - x, h), textFlags, DrawnText(row, cells - 1));
            painter.restore();
        }
    }
    // Below the last row the rest of the area takes the shade the next row would have.
    painter.fillRect(0, band * r, w, h - band * r, shadeOf(top + band));
}
