#pragma once

#include <QString>

#include <cstdint>

// One column of the data table: its code, its titles and the sample texts measured for its width, how its
// title and its cells are justified, and where the owning column set laid it out.
class DataViewColumnEntry {
public:
    // Justification of a title or of the cells.
    static constexpr int32_t kLeft = -1;
    static constexpr int32_t kCenter = 0;
    static constexpr int32_t kRight = 1;

    // A column whose titles and samples are all the one text (empty for the marker), at least minimumWidth wide.
    DataViewColumnEntry(int32_t code, int32_t titleJustification, int32_t dataJustification, const QString& text,
                        int32_t minimumWidth);
    // A title and the sample measured for the cells' width.
    DataViewColumnEntry(int32_t code, int32_t titleJustification, int32_t dataJustification, const QString& title,
                        const QString& sample);
    // Full and abbreviated title and sample.
    DataViewColumnEntry(int32_t code, int32_t titleJustification, int32_t dataJustification, const QString& title,
                        const QString& abbrevTitle, const QString& sample, const QString& abbrevSample);

    int32_t right() const { return left + mWidth; }
    int32_t width() const { return mWidth; }
    // Never below the column's minimum width.
    void setWidth(int32_t width);

    bool isLeftJustified() const { return mJustification == kLeft; }
    bool isCenterJustified() const { return mJustification == kCenter; }
    bool isRightJustified() const { return mJustification == kRight; }
    bool isDataLeftJustified() const { return mDataJustification == kLeft; }
    bool isDataCenterJustified() const { return mDataJustification == kCenter; }
    bool isDataRightJustified() const { return mDataJustification == kRight; }

    QString abbrevMeasureText;
    QString abbrevText;
    int32_t index = 0; // the column code
    int32_t left = 0;  // from the table's left edge, set by the layout
    QString measureText;
    QString text;

private:
    DataViewColumnEntry(int32_t code, int32_t titleJustification, int32_t dataJustification);

    int32_t mDataJustification = kCenter;
    int32_t mJustification = kCenter;
    int32_t mMinimumWidth = 0;
    int32_t mWidth = 0;
};
