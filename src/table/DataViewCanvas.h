#pragma once

#include "core/InfoPoint.h"
#include "core/Point2D.h"
#include "core/widgets/DblBfrCanvas.h"
#include "table/DataViewColumns.h"
#include "table/DataViewEntry.h"

#include <QString>

#include <cstdint>
#include <vector>

class DataViewCanvasEvents;

// The data table at the top of the session window: a title row and one row per session, its columns named by
// codes (DataViewColumnCodes). The owner adds and removes rows, pushes every cell's value through the
// setters, and answers the table's events (DataViewCanvasEvents): the scroll offset, the current row, each
// row's start angle. Pressing and dragging a row's dial reports a new start angle; the "Behind" column is
// shown while the table holds two or more rows.
class DataViewCanvas : public DblBfrCanvas {
    Q_OBJECT

public:
    // The session window's sixteen columns.
    explicit DataViewCanvas(QWidget* parent = nullptr);
    // The given columns, in their order.
    explicit DataViewCanvas(const std::vector<int32_t>& codes, QWidget* parent = nullptr);
    ~DataViewCanvas() override;

    // Who answers the events; not owned, null for nobody (every event then takes its default answer).
    void SetEvents(DataViewCanvasEvents* events);

    // ImageWidth() (of the canvas) is the full width of all columns: the table scrolls horizontally over it.
    int32_t TitleHeight() const;
    // At least 22 while the dial column is shown.
    int32_t RowHeight() const;
    int32_t CountRows() const;
    // Cell font size in points; lays the columns out again without repainting.
    void SetFontSize(float size);

    // Appends a row with that title; the second row brings the "Behind" column (ContentSizeChanged).
    void AddRow(const QString& title);
    // Removes a row; down to one row the "Behind" column goes (ContentSizeChanged).
    void RemoveRow(int32_t row);
    // Repaints the data part of one column (the marker column when the current session changes).
    void RefreshColumn(int32_t code);

    // Each stores a row's cell text and repaints the cell; a row outside the table raises
    // OutOfBoundsException before anything changes.
    void SetTitle(int32_t row, const QString& title);
    void SetTime(int32_t row, double seconds);
    void SetSpeed(int32_t row, double mph);
    void SetAccel(int32_t row, double g, bool isSigned);
    void SetCornering(int32_t row, double g, bool isShort);
    void SetTotalG(int32_t row, double g);
    void SetRPM(int32_t row, int32_t rpm);
    void SetSegmentTime(int32_t row, double seconds);
    void SetBehind(int32_t row, double seconds);
    void SetSixtyFoot(int32_t row, double seconds, double mph);
    // Blanks the 60-foot cell: the session's kept range no longer reaches 60 feet.
    void ClearSixtyFoot(int32_t row);
    void SetMaximums(int32_t row, const InfoPoint& maxAccel, const InfoPoint& maxBraking,
                     const InfoPoint& maxLeft, const InfoPoint& maxRight, const InfoPoint& maxRPM);

    // The text a cell shows (empty for none).
    QString CellText(int32_t row, int32_t code) const;
    const DataViewColumns& Columns() const { return mDataViewColumns; }

protected:
    int GetImageWidth() override;
    void Paint(QPainter& g) override;
    // Every press is taken, on a row or not, so that its drag and release come here too.
    bool MouseDown(int x, int y) override;
    void MouseDrag(int x, int y) override;
    void MouseUp(int x, int y) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct Hit {
        Point2D point;
        int32_t row = -1; // -1: no row under the pointer
        bool inDial = false;
    };

    Hit HitTest(int x, int y);
    void HandleAngleMouseEvent(const Point2D& point, int32_t row);
    // Raises OutOfBoundsException for a row the table does not hold.
    void CheckRow(int32_t row) const;
    DataViewEntry& Entry(int32_t row);
    // Has the setter change that row's entry, then repaints the cell.
    template <class Setter> void SetCell(int32_t row, int32_t code, Setter setter);
    void RefreshCell(int32_t code, int32_t row);
    int32_t DrawOffset() const;

    DataViewColumns mDataViewColumns;
    std::vector<DataViewEntry> mDataViewEntries;
    int32_t mInRotation = -1; // the row whose dial is being turned
    DataViewCanvasEvents* mEvents = nullptr;
};
