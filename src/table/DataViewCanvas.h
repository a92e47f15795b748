#pragma once

#include "core/InfoPoint.h"
#include "core/Point2D.h"
#include "core/widgets/DblBfrCanvas.h"
#include "table/DataViewColumns.h"
#include "table/DataViewEntry.h"

#include <QString>

#include <cstdint>
#include <vector>

class ShownSessions;

// The data table at the top of the session window: a title row and one row per session, its columns named by
// codes (DataViewColumnCodes). The owner adds and removes rows, pushes every cell's value through the
// setters and the scroll offset through SetScrollOffset; while painting the table reads the current row and
// each row's start angle from the shown sessions. What the user does comes out as signals: pressing and
// dragging a row's dial turns its start angle, a press elsewhere on a row names it, the wheel asks to scroll.
// The "Behind" column is shown while the table holds two or more rows.
class DataViewCanvas : public DblBfrCanvas {
    Q_OBJECT

public:
    // The session window's sixteen columns.
    explicit DataViewCanvas(QWidget* parent = nullptr);
    // The given columns, in their order.
    explicit DataViewCanvas(const std::vector<int32_t>& codes, QWidget* parent = nullptr);
    ~DataViewCanvas() override;

    // The sessions the rows show; not owned, null for none (no dial turned, the first row current).
    void SetSessions(const ShownSessions* sessions);
    // Pixels the table is scrolled to the left; repaints it.
    void SetScrollOffset(int32_t offset);
    int32_t ScrollOffset() const { return mScrollOffset; }
    // A pointer position on the control in table coordinates (scrolled by the scroll offset).
    Point2D ContentPoint(const Point2D& point) const;
    // The row whose marker shows it as the current one (-1: none).
    int32_t CurrentRow() const;
    // The row's start angle in radians, shown by its dial; 0 for a row no shown session backs.
    double StartAngleOf(int32_t row) const;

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

signals:
    // The table's width changed: the "Behind" column appeared or went. Told while the row that brings the
    // column is not yet in the table.
    void ContentSizeChanged();
    // A press on a row outside the dial column, or a drag over a row while no dial turns.
    void RowPressed(int row);
    // While a row's dial turns: its new angle in degrees, 0 up and growing clockwise, not brought into a
    // range (-90 to 270). A receiver stores it before returning: the dial repaints at once from the sessions.
    void StartAngleTurned(int row, double degrees);
    // The wheel over the table, in pixels (positive: right, down). The wheel is taken while this has a
    // receiver.
    void WheelTurned(int deltaX, int deltaY);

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

    DataViewColumns mDataViewColumns;
    std::vector<DataViewEntry> mDataViewEntries;
    int32_t mInRotation = -1; // the row whose dial is being turned
    const ShownSessions* mSessions = nullptr;
    int32_t mScrollOffset = 0;
};
