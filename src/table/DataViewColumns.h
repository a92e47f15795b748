#pragma once

#include "table/DataViewColumnEntry.h"

#include <QFont>
#include <QHash>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class DataViewEntry;
class QPainter;

// The data table's column set: which columns it shows, left to right, the title and cell fonts, and the layout
// that painting and hit-testing read (title and row heights and baselines, each column's left edge and width,
// the total width). Text is measured only when the columns or the fonts change, never while painting.
class DataViewColumns {
public:
    // The sixteen columns of the session window's table, from the marker to the maximum RPM.
    DataViewColumns();
    // The given codes in their order; a code without a column, or one already listed, is left out.
    explicit DataViewColumns(const std::vector<int32_t>& codes);

    // Height of the title row plus that many data rows (none below zero).
    int32_t CalcHeight(int32_t rows) const;
    // Left edge and width of the column with that code; 0 when the set does not show it.
    int32_t ColumnLeft(int32_t code) const;
    int32_t ColumnWidth(int32_t code) const;
    // Total width: the right edge of the last column.
    int32_t GetWidth() const { return mWidth; }
    int32_t RowHeight() const { return mRowHeight; }
    int32_t TitleHeight() const { return mColTitleHeight; }
    int32_t RowBaseline() const { return mRowBaseline; }
    int32_t TitleBaseline() const { return mColTitleBaseline; }
    // The codes shown, left to right.
    std::vector<int32_t> Codes() const;

    // Adds the column of code in front of the column before (at the right end when before is not shown).
    // False, changing nothing, when code is shown already or has no column.
    bool InsertColumn(int32_t before, int32_t code);
    // False, changing nothing, when the code is not shown.
    bool RemoveColumn(int32_t code);

    // "Application" names the application's own font. Both setters share the abbreviated mode: the last wins.
    void SetTextFont(const QString& name, float size, bool bold, bool abbreviated);
    void SetTitleFont(const QString& name, float size, bool bold, bool abbreviated);
    QString TextFont() const { return mTextFont; }
    bool TextFontBold() const { return mTextFontBold; }
    float TextFontSize() const { return mTextFontSize; }
    QString TitleFont() const { return mTitleFont; }
    bool TitleFontBold() const { return mTitleFontBold; }
    float TitleFontSize() const { return mTitleFontSize; }
    bool UsingAbbrev() const { return mUseAbbrev; }

    // Paints the whole table: background, titles, one row per entry with its marker (the current row's in
    // yellow), cell texts and rotation dial (one start angle in radians per row; grey knobs when not enabled),
    // and the grid, everything drawOffset pixels to the left. Leaves the painter's state as it found it.
    void DrawTo(QPainter& g, const std::vector<DataViewEntry>& rows, int32_t drawOffset, int32_t currentRow,
                const std::vector<double>& startAngles, bool enabled) const;

    // One rotation dial: a grey disc centred in the box with its knob at angle degrees (0 up, clockwise),
    // black when enabled, grey otherwise.
    static void DrawAngleControl(QPainter& g, int32_t x, int32_t y, int32_t width, int32_t height, double angle,
                                 bool enabled);

private:
    static std::optional<DataViewColumnEntry> CreateNewColumnEntry(int32_t code);
    const DataViewColumnEntry* Column(int32_t code) const;
    void MapColumns();
    void UpdateFontInfo();

    void DrawRow(QPainter& g, const DataViewEntry& row, int32_t top, int32_t drawOffset, bool isCurrent,
                 double startAngle, bool enabled) const;
    static void ColStringLeft(QPainter& g, const QString& text, int32_t x, int32_t y, int32_t width);
    static void ColStringCenter(QPainter& g, const QString& text, int32_t x, int32_t y, int32_t width);
    static void ColStringRight(QPainter& g, const QString& text, int32_t x, int32_t y, int32_t width);

    int32_t mColTitleBaseline = 0;
    int32_t mColTitleHeight = 0;
    QHash<int32_t, int32_t> mColumnDictMap; // code -> position in mColumns
    std::vector<DataViewColumnEntry> mColumns;
    bool mHasRotateColumn = false;
    int32_t mRowBaseline = 0;
    int32_t mRowHeight = 0;
    QString mTextFont;
    bool mTextFontBold = false;
    float mTextFontSize = 0.0F;
    QString mTitleFont;
    bool mTitleFontBold = false;
    float mTitleFontSize = 0.0F;
    bool mUseAbbrev = false;
    int32_t mWidth = 0;
    // The fonts as the painter takes them, made by the layout.
    QFont mTextQFont;
    QFont mTitleQFont;
};
