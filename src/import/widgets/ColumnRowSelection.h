#pragma once

#include "import/DelimitedText.h"

#include <QFont>
#include <QWidget>

class FolderItem;
class QScrollBar;

// The grid that previews a delimited text file in the column-mapping dialog: its rows as stripes that stay
// with their rows (odd rows grey), every cell but a row's last in one common column width, the last cell
// taking the rest of the row. It scrolls by whole rows and columns with two scroll bars and the wheel, and
// tells its owner after each scroll; it has no header, selection or editing.
class ColumnRowSelection final : public QWidget {
    Q_OBJECT
public:
    explicit ColumnRowSelection(QWidget* parent = nullptr);

    // Reads the file (as Latin-1 text) in place of the rows shown; the scroll positions stay. Raises
    // IOException or DataException, leaving the rows as they were.
    void SetInputFile(const FolderItem& file);
    // The same for text already read.
    void SetText(DelimitedText text);

    const DelimitedText& Text() const { return mText; }
    QString GetCell(int32_t row, int32_t column) const { return mText.GetCell(row, column); }
    int32_t LastRow() const { return mText.LastRow(); }
    int32_t MaxColumns() const { return mText.MaxColumns(); }
    int32_t ColumnWidth() const { return mColumnWidth; }

    QString Delimiter() const { return QString::fromLatin1(mDelimiter); }
    void SetDelimiter(const QString& delimiter) { mDelimiter = delimiter.toLatin1(); }

    int32_t MinColWidth() const { return mMinColWidth; }
    void SetMinColWidth(int32_t width);
    int32_t MinRowHeight() const { return mMinRowHeight; }
    void SetMinRowHeight(int32_t height);
    int32_t RowHeight() const { return mRowHeight; }
    void SetRowHeight(int32_t height);
    QString TextFont() const { return mFont.family(); }
    void SetTextFont(const QString& family);
    qreal TextSize() const { return mFont.pointSizeF(); }
    void SetTextSize(qreal points);

    QWidget* FileDisplay() const { return mFileDisplay; }
    QScrollBar* VScroll() const { return mVScroll; }
    QScrollBar* HScroll() const { return mHScroll; }

signals:
    void HScrollChanged();
    void VScrollChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayOutParts();
    // Shows text, measured to columnWidth, in place of the rows shown.
    void Show(DelimitedText text, int32_t columnWidth);
    void FileDisplay_Paint();
    // The start of a cell's text, enough for the first line the grid shows of it.
    QString DrawnText(int32_t row, int32_t column) const;
    // Adds whole wheel steps to the scroll bars; a partial step waits for the rest.
    void Wheel(const QPoint& angleDelta, bool horizontal, bool vertical);
    void ScrollBar_ValueChanged(QScrollBar* bar);
    void MeasureRowHeight();
    void UpdateVScrollRange();
    int32_t DrawingWidth() const;
    int32_t DrawingHeight() const;

    DelimitedText mText;
    QByteArray mDelimiter = ",";
    int32_t mColumnWidth = 1;
    int32_t mMinColWidth = 1;
    int32_t mMinRowHeight = 4;
    int32_t mRowHeight = 0;
    QFont mFont;
    QPoint mWheelRest;
    QWidget* mFileDisplay;
    QScrollBar* mVScroll;
    QScrollBar* mHScroll;
};
