/*
 * Makes, lays out and paints the data table's columns. The constructors and InsertColumn turn
 * column codes into entries through CreateNewColumnEntry and keep them in a vector in display
 * order. A hash maps each code to its vector position, and MapColumns rebuilds it after any insert
 * or remove. UpdateFontInfo must run after every change to the columns, the fonts or the dial
 * flag. It makes the QFonts, the title and row heights and baselines, and each column's left edge
 * and width. DrawTo and DrawRow read these when painting, and the ColString helpers measure each
 * text against the column's width.
 */
#include "table/DataViewColumns.h"

#include "core/InfoPoint.h"
#include "core/IntegerMath.h"
#include "table/DataViewColumnCodes.h"
#include "table/DataViewEntry.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace DataViewColumnCodes;

namespace {

constexpr int32_t kLeft = DataViewColumnEntry::kLeft;
constexpr int32_t kCenter = DataViewColumnEntry::kCenter;
constexpr int32_t kRight = DataViewColumnEntry::kRight;

// A font name equal to this means the application's own font rather than a font family; makeFont
// tests for it.
const QString kApplicationFont = QStringLiteral("Application");
constexpr float kDefaultFontSize = 10.0F;
// Rows stay tall enough for the rotation dial.
constexpr int32_t kMinimumDialRowHeight = 22;
// A text sits 3 pixels inside each side of its column.
constexpr int32_t kTextInset = 3;
constexpr double kPi = 3.141592653589793;
constexpr double kRadiansPerDegree = 0.017453292519943;

const QColor kBackground(0xFF, 0xFF, 0xFF);
const QColor kGrid(0x80, 0x80, 0x80);
const QColor kCurrentMarkerRing(0x00, 0x00, 0x00);
const QColor kCurrentMarkerCentre(0xFF, 0xFF, 0x40);
const QColor kMarkerRing(0x20, 0x20, 0x20);
const QColor kMarkerCentre(0x80, 0xFF, 0x80);
const QColor kDialDisc(0xC0, 0xC0, 0xC0);
const QColor kKnobEnabled(0x00, 0x00, 0x00);
const QColor kKnobDisabled(0x80, 0x80, 0x80);

// The display order, left to right. kBehind is not in it, so that column appears only through
// InsertColumn.
const std::vector<int32_t> kDefaultColumns = {kMark,   kName,        kRotate,    kTime,     kSpeed,   kAccel,
                                              kCornering, kTotalG, kRPM,     kSegmentTime, kSixtyFoot, kMaxAccel,
                                              kMaxBraking, kMaxLeft, kMaxRight, kMaxRPM};

QFont makeFont(const QString& name, float size, bool bold) {
    // The application font is copied first, so only its size and weight are replaced. Any other
    // name is taken as a family.
    QFont font = name == kApplicationFont ? QGuiApplication::font() : QFont(name);
    font.setPointSizeF(size);
    font.setBold(bold);
    return font;
}

void fillOval(QPainter& g, int32_t x, int32_t y, int32_t width, int32_t height, const QColor& color) {
    // Save and restore keep the antialiasing, the empty pen and the brush from reaching the text
    // drawn afterwards.
    g.save();
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(color);
    g.drawEllipse(QRect(x, y, width, height));
    g.restore();
}

// Draws text on the baseline y from x, shortened to the wrap width when condensed.
void drawString(QPainter& g, const QString& text, int32_t x, int32_t y, int32_t wrapWidth, bool condense) {
    // A negative wrap width is clamped to 0 before eliding.
    const QString shown = condense ? g.fontMetrics().elidedText(text, Qt::ElideRight, std::max(0, wrapWidth)) : text;
    g.drawText(QPoint(x, y), shown);
}

double textWidth(const QPainter& g, const QString& text) {
    // Measures with the painter's current font, so the caller must set the title or cell font
    // first.
    return QFontMetricsF(g.font()).horizontalAdvance(text);
}

} // namespace

DataViewColumns::DataViewColumns() : DataViewColumns(kDefaultColumns) {}

DataViewColumns::DataViewColumns(const std::vector<int32_t>& codes)
    : mTextFont(kApplicationFont), mTextFontSize(kDefaultFontSize), mTitleFont(kApplicationFont),
      mTitleFontBold(true), mTitleFontSize(kDefaultFontSize) {
    // Codes are taken in the given order, and CreateNewColumnEntry skips a code it does not know.
    for (int32_t code : codes) {
        // A second column of one code would leave the code map pointing at one of them only.
        if (!mColumnDictMap.contains(code)) {
            if (auto column = CreateNewColumnEntry(code)) {
                mColumns.push_back(*column);
                mColumnDictMap.insert(code, static_cast<int32_t>(mColumns.size() - 1));
            }
        }
    }
    // This must be set before UpdateFontInfo, because the row height depends on whether a dial is
    // shown.
    mHasRotateColumn = mColumnDictMap.contains(kRotate);
    UpdateFontInfo();
}

// Returns nullopt for a code outside the switch, which makes the constructor skip it and
// InsertColumn return false.
std::optional<DataViewColumnEntry> DataViewColumns::CreateNewColumnEntry(int32_t code) {
    // The widest value a maximum cell shows.
    const InfoPoint sampleMaximum(100.0, 2.0);
    const QString maximumSample = sampleMaximum.AsString(u"0.000", u"0.00");
    switch (code) {
    case kMark:
        // The marker's title and sample are empty. Its width comes from the minimum: max(0 + 6,
        // 24) = 24.
        return DataViewColumnEntry(code, kCenter, kCenter, QString(), 24);
    case kName:
        return DataViewColumnEntry(code, kLeft, kLeft, QStringLiteral("Name"), QString(30, u'0'));
    case kRotate:
        // "Rotate" is both the title and the sample. The minimum of 34 keeps room for the dial.
        return DataViewColumnEntry(code, kCenter, kCenter, QStringLiteral("Rotate"), 34);
    case kTime:
        return DataViewColumnEntry(code, kCenter, kRight, QStringLiteral("Time"), QStringLiteral("000.00"));
    case kSpeed:
        return DataViewColumnEntry(code, kCenter, kRight, QStringLiteral("Calc. MPH"), QStringLiteral("000"));
    case kAccel:
        return DataViewColumnEntry(code, kCenter, kRight, QStringLiteral("Accel/Braking Gs"),
                                   QStringLiteral("Accel Gs"), QStringLiteral("0.000"), QStringLiteral("+0.000"));
    case kCornering:
        return DataViewColumnEntry(code, kCenter, kRight, QStringLiteral("Left/Right Gs"), QStringLiteral("L/R Gs"),
                                   QStringLiteral("0.000"), QStringLiteral("+0.000"));
    case kTotalG:
        return DataViewColumnEntry(code, kCenter, kRight, QStringLiteral("Total Gs"), QStringLiteral("0.000"));
    case kRPM:
        return DataViewColumnEntry(code, kCenter, kRight, QStringLiteral("RPM"), QStringLiteral("00000"));
    case kSegmentTime:
        return DataViewColumnEntry(code, kCenter, kRight, QStringLiteral("Segment Time"), QStringLiteral("000.00"));
    case kSixtyFoot:
        return DataViewColumnEntry(code, kCenter, kCenter, QStringLiteral("60 foot time/speed"),
                                   QStringLiteral("0.00/0.000 MPH"));
    case kMaxAccel:
        return DataViewColumnEntry(code, kCenter, kCenter, QStringLiteral("Max Accel"), maximumSample);
    case kMaxBraking:
        return DataViewColumnEntry(code, kCenter, kCenter, QStringLiteral("Max Brake"), maximumSample);
    case kMaxLeft:
        return DataViewColumnEntry(code, kCenter, kCenter, QStringLiteral("Max Left"), maximumSample);
    case kMaxRight:
        return DataViewColumnEntry(code, kCenter, kCenter, QStringLiteral("Max Right"), maximumSample);
    case kMaxRPM:
        return DataViewColumnEntry(code, kCenter, kCenter, QStringLiteral("Max RPM"),
                                   sampleMaximum.AsString(u"0000", u"0.00"));
    case kBehind:
        return DataViewColumnEntry(code, kCenter, kRight, QStringLiteral("Behind"), QStringLiteral("000.000"));
    default:
        return std::nullopt;
    }
}

const DataViewColumnEntry* DataViewColumns::Column(int32_t code) const {
    const auto found = mColumnDictMap.constFind(code);
    // The pointer points into the vector, so an insert or remove can leave it dangling; use it
    // before the next change.
    return found == mColumnDictMap.cend() ? nullptr : &mColumns[static_cast<size_t>(*found)];
}

int32_t DataViewColumns::CalcHeight(int32_t rows) const {
    // With a title height of 18 and a row height of 22, three rows give 3 × 22 + 18 = 84. A
    // negative count gives just the title height.
    return std::max(0, rows) * mRowHeight + mColTitleHeight;
}

int32_t DataViewColumns::ColumnLeft(int32_t code) const {
    const DataViewColumnEntry* column = Column(code);
    return column ? column->left : 0;
}

int32_t DataViewColumns::ColumnWidth(int32_t code) const {
    const DataViewColumnEntry* column = Column(code);
    return column ? column->width() : 0;
}

std::vector<int32_t> DataViewColumns::Codes() const {
    std::vector<int32_t> codes;
    codes.reserve(mColumns.size());
    for (const DataViewColumnEntry& column : mColumns) {
        codes.push_back(column.index);
    }
    return codes;
}

bool DataViewColumns::InsertColumn(int32_t before, int32_t code) {
    if (mColumnDictMap.contains(code)) {
        return false;
    }
    auto column = CreateNewColumnEntry(code);
    if (!column) {
        return false;
    }
    const auto position = mColumnDictMap.constFind(before);
    // An unknown before means append. Inserting kBehind before kName, which is at position 1, puts
    // it at position 1 and shifts the name column right.
    const auto at = position == mColumnDictMap.cend() ? mColumns.end() : mColumns.begin() + *position;
    mColumns.insert(at, *column);
    // Set before UpdateFontInfo so the new row height already allows for the dial.
    if (code == kRotate) {
        mHasRotateColumn = true;
    }
    // Every position after the insertion point moved, so the whole code map is rebuilt.
    MapColumns();
    UpdateFontInfo();
    return true;
}

bool DataViewColumns::RemoveColumn(int32_t code) {
    const auto position = mColumnDictMap.constFind(code);
    if (position == mColumnDictMap.cend()) {
        return false;
    }
    if (code == kRotate) {
        mHasRotateColumn = false;
    }
    // Erasing shifts each later column left by one position. MapColumns then repairs the map, and
    // UpdateFontInfo recomputes the left edges.
    mColumns.erase(mColumns.begin() + *position);
    MapColumns();
    UpdateFontInfo();
    return true;
}

void DataViewColumns::MapColumns() {
    mColumnDictMap.clear();
    for (size_t p = 0; p < mColumns.size(); ++p) {
        mColumnDictMap.insert(mColumns[p].index, static_cast<int32_t>(p));
    }
}

void DataViewColumns::SetTextFont(const QString& name, float size, bool bold, bool abbreviated) {
    mTextFont = name;
    mTextFontSize = size;
    mTextFontBold = bold;
    // The abbreviated mode is shared with SetTitleFont, so whichever setter ran last decides it.
    mUseAbbrev = abbreviated;
    UpdateFontInfo();
}

void DataViewColumns::SetTitleFont(const QString& name, float size, bool bold, bool abbreviated) {
    mTitleFont = name;
    mTitleFontSize = size;
    mTitleFontBold = bold;
    mUseAbbrev = abbreviated;
    UpdateFontInfo();
}

void DataViewColumns::UpdateFontInfo() {
    mTitleQFont = makeFont(mTitleFont, mTitleFontSize, mTitleFontBold);
    mTextQFont = makeFont(mTextFont, mTextFontSize, mTextFontBold);
    const QFontMetrics title(mTitleQFont);
    const QFontMetrics text(mTextQFont);
    // The title row gets 2 pixels of padding above and below the font height, and its baseline
    // sits 2 pixels below the top plus the ascent.
    mColTitleHeight = title.height() + 2 + 2;
    mColTitleBaseline = title.ascent() + 2;
    // The row height follows the title font, not the cell font.
    mRowHeight = mHasRotateColumn ? std::max(mColTitleHeight, kMinimumDialRowHeight) : mColTitleHeight;
    // This centres the cell text vertically. A row height of 22 with a text ascent of 12 gives a
    // baseline (22 + 12) / 2 = 17 below the row's top.
    mRowBaseline = IntegerMath::IRound((mRowHeight + text.ascent()) / 2.0);

    const QFontMetricsF titleWidths(mTitleQFont);
    const QFontMetricsF textWidths(mTextQFont);
    int32_t x = 0;
    for (DataViewColumnEntry& column : mColumns) {
        // Full or abbreviated texts are measured according to the current mode, so switching modes
        // changes every width.
        const double titleWidth = titleWidths.horizontalAdvance(mUseAbbrev ? column.abbrevText : column.text);
        const double sampleWidth =
            textWidths.horizontalAdvance(mUseAbbrev ? column.abbrevMeasureText : column.measureText);
        column.left = x;
        // A title of 40.7 pixels with a 30-pixel sample gives 40 + 6 = 46, which setWidth then
        // raises to the column's minimum if needed. Columns are packed edge to edge from x = 0.
        column.setWidth(static_cast<int32_t>(std::max(titleWidth, sampleWidth)) + 2 * kTextInset);
        x = column.right();
    }
    // The total width is the last column's right edge, or 0 when there are no columns.
    mWidth = x;
}

void DataViewColumns::DrawTo(QPainter& g, const std::vector<DataViewEntry>& rows, int32_t drawOffset,
                             int32_t currentRow, const std::vector<double>& startAngles, bool enabled) const {
    g.save();
    const int32_t height = CalcHeight(static_cast<int32_t>(rows.size()));
    // With a negative offset, meaning the table is shifted right, the background and the row lines
    // start at that shift. Otherwise they start at 0 and span mWidth.
    const int32_t x0 = std::max(0, -drawOffset);
    const int32_t x1 = x0 + mWidth;

    g.fillRect(x0, 0, mWidth, height, kBackground);
    g.setFont(mTitleQFont);
    // Titles use each column's own title justification, inset by kTextInset on both sides.
    for (const DataViewColumnEntry& column : mColumns) {
        const QString& title = mUseAbbrev ? column.abbrevText : column.text;
        const int32_t x = column.left + kTextInset - drawOffset;
        const int32_t width = column.width() - 2 * kTextInset;
        if (column.isLeftJustified()) {
            ColStringLeft(g, title, x, mColTitleBaseline, width);
        } else if (column.isCenterJustified()) {
            ColStringCenter(g, title, x, mColTitleBaseline, width);
        } else {
            ColStringRight(g, title, x, mColTitleBaseline, width);
        }
    }

    g.setFont(mTextQFont);
    // Kept so each row's text returns to the painter's pen after its grey grid line.
    const QPen foreground = g.pen();
    for (size_t i = 0; i < rows.size(); ++i) {
        const int32_t top = mColTitleHeight + static_cast<int32_t>(i) * mRowHeight;
        g.setPen(kGrid);
        g.drawLine(x0, top, x1, top);
        g.setPen(foreground);
        // startAngles needs at least as many entries as rows, since .at throws std::out_of_range
        // otherwise. Only the row whose index equals currentRow gets the current marker, so -1
        // marks none.
        DrawRow(g, rows[i], top, drawOffset, static_cast<int32_t>(i) == currentRow, startAngles.at(i), enabled);
    }

    g.setPen(kGrid);
    // Starting at 1 skips a vertical line at the first column's left edge. The last column's right
    // edge gets none.
    for (size_t c = 1; c < mColumns.size(); ++c) {
        const int32_t x = mColumns[c].left - drawOffset;
        g.drawLine(x, 0, x, height);
    }
    g.restore();
}

void DataViewColumns::DrawRow(QPainter& g, const DataViewEntry& row, int32_t top, int32_t drawOffset,
                              bool isCurrent, double startAngle, bool enabled) const {
    if (const DataViewColumnEntry* mark = Column(kMark)) {
        // For the 24-pixel marker, size is 12, and mx = (24 - 12) / 2 = 6. With a row height of
        // 22, my = (22 - 12 + 1) / 2 = 5.
        const int32_t size = std::min(12, mark->width() - 2);
        const int32_t mx = (mark->width() - size) / 2;
        const int32_t my = (mRowHeight - size + 1) / 2;
        const int32_t x = mark->left - drawOffset + mx;
        fillOval(g, x, top + my, size, size, isCurrent ? kCurrentMarkerRing : kMarkerRing);
        // The centre disc is inset 2 pixels on each side of the ring, so a 12-pixel ring gets an
        // 8-pixel centre.
        fillOval(g, x + 2, top + my + 2, size - 4, size - 4, isCurrent ? kCurrentMarkerCentre : kMarkerCentre);
    }
    for (const DataViewColumnEntry& column : mColumns) {
        const QString text = row.Value(column.index);
        // A column with no text in this row is left blank; the marker and the dial are drawn
        // separately.
        if (text.isEmpty()) {
            continue;
        }
        const int32_t x = column.left + kTextInset - drawOffset;
        const int32_t width = column.width() - 2 * kTextInset;
        if (column.isDataLeftJustified()) {
            ColStringLeft(g, text, x, top + mRowBaseline, width);
        } else if (column.isDataCenterJustified()) {
            ColStringCenter(g, text, x, top + mRowBaseline, width);
        } else {
            ColStringRight(g, text, x, top + mRowBaseline, width);
        }
    }
    if (const DataViewColumnEntry* dial = Column(kRotate)) {
        // The dial box is inset 3 pixels on each side. The row's angle in radians is converted to
        // degrees for DrawAngleControl.
        DrawAngleControl(g, dial->left + kTextInset - drawOffset, top + 3, dial->width() - 6, mRowHeight - 6,
                         startAngle * 180 / kPi, enabled);
    }
}

void DataViewColumns::ColStringLeft(QPainter& g, const QString& text, int32_t x, int32_t y, int32_t width) {
    // Left-justified text gets a further 3-pixel inset and is elided only when it is wider than
    // the remaining width.
    drawString(g, text, x + 3, y, width - 3, width - 3 < textWidth(g, text));
}

void DataViewColumns::ColStringCenter(QPainter& g, const QString& text, int32_t x, int32_t y, int32_t width) {
    const double w = textWidth(g, text);
    // When the text fits, it is shifted by half the slack: a width of 40 and a text of 30.4 give
    // an offset of 4.8, rounded to 5. A text that does not fit is elided from the left edge
    // instead.
    if (width >= w) {
        drawString(g, text, x + IntegerMath::IRound((width - w) / 2), y, IntegerMath::IRound(w) + 1, false);
    } else {
        drawString(g, text, x, y, width, true);
    }
}

void DataViewColumns::ColStringRight(QPainter& g, const QString& text, int32_t x, int32_t y, int32_t width) {
    const double w = textWidth(g, text);
    if (width >= w) {
        // A text that fits is shifted by the whole slack, so it ends at the right edge. A text
        // that does not fit is elided from the left edge, as in ColStringCenter.
        drawString(g, text, x + IntegerMath::IRound(width - w), y, IntegerMath::IRound(w) + 1, false);
    } else {
        drawString(g, text, x, y, width, true);
    }
}

void DataViewColumns::DrawAngleControl(QPainter& g, int32_t x, int32_t y, int32_t width, int32_t height,
                                       double angle, bool enabled) {
    int32_t side = width;
    int32_t dx = 0;
    int32_t dy = 0;
    // The disc is a square of the box's smaller side, centred along the longer side. A 28 × 16 box
    // gives side 16 and dx = 6.
    if (height < width) {
        side = height;
        dx = IntegerMath::IRound((width - height) / 2.0);
    } else if (width < height) {
        dy = IntegerMath::IRound((height - width) / 2.0);
    }
    fillOval(g, x + dx, y + dy, side, side, kDialDisc);

    const double radius = side / 2.0;
    // The knob's centre sits at two thirds of the radius from the disc's centre, and its diameter
    // is a third of the radius.
    const double distance = radius * 2 / 3;
    const double knob = radius / 3;
    const double theta = angle * kRadiansPerDegree;
    // Angle 0 puts the knob straight above the centre; growing angles turn it clockwise.
    const int32_t cx = IntegerMath::IRound(dx + side / 2.0 + distance * std::sin(theta));
    // With side 16 and dx 6 at 90 degrees, cx is the rounded value of 6 + 8 + 5.33, which is 19,
    // and cy is the rounded value of 0 + 8 - 0, which is 8, so the knob sits right of the centre.
    const int32_t cy = IntegerMath::IRound(dy + side / 2.0 - distance * std::cos(theta));
    const int32_t knobSize = IntegerMath::IRound(knob);
    // Subtracting half the knob's size centres the knob on (cx, cy) within the box at (x, y).
    fillOval(g, IntegerMath::IRound(x + cx - knob / 2), IntegerMath::IRound(y + cy - knob / 2), knobSize, knobSize,
             enabled ? kKnobEnabled : kKnobDisabled);
}
