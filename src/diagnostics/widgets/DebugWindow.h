#pragma once

#include "diagnostics/DebugLogRows.h"

#include <QFont>
#include <QWidget>

class QPainter;
class QScrollBar;
class QToolButton;

// The debug log window of pre-release builds: the time stamp of each message's first row on the left, the
// rows' texts on the right, both scrolling together vertically (the texts also horizontally), and "Save
// Log..." above them. Closing it only hides it; the next message shows it again. Made and fed by DebugLog.
class DebugWindow final : public QWidget {
    Q_OBJECT
public:
    explicit DebugWindow(QWidget* parent = nullptr);

    // Adds a message's rows and brings the view up to date (following the newest row while the view is at
    // the bottom). Main thread only.
    void LogMessage(const QString& message, const QDateTime& stamp);

    // Adds a message to the log of this program's pre-release builds, from any thread; nothing in a final
    // release (DebugLog::Shared().Log).
    static void Log(const QString& message);

    const DebugLogRows& Rows() const { return mRows; }
    DebugLogRows& Rows() { return mRows; }
    int RowHeight() const { return mRowHeight; }
    int CellWidth() const { return mCellWidth; }
    QScrollBar* VScrollBar() const { return mVScrollBar; }
    QScrollBar* HScrollBar() const { return mHScrollBar; }
    QWidget* LogCanvas() const { return mLogCanvas; }
    QWidget* TimeCanvas() const { return mTimeCanvas; }
    QToolButton* SaveLogButton() const { return mSaveLogButton; }

    // The first row drawn at the top for the current vertical scroll value.
    int FirstVisibleRow() const;
    // Asks where to save (through the Prompter) and writes the log there, one line per message; the old
    // file stays until the new one is complete. Nothing is shown when the save is cancelled or fails.
    void SaveLogButton_Action();
    // At quit the window really closes; before, a close only hides it.
    void SetQuitting() { mQuitting = true; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The wheel and the keys scroll the rows wherever the pointer or focus is in the window.
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void updateScrollRanges(bool followBottom);
    void updatePageSteps();
    void paintRows(QPainter& painter, const QWidget* canvas, bool times) const;

    QFont mFont;
    DebugLogRows mRows;
    int mRowHeight = 1;
    int mCellWidth = 1;
    bool mQuitting = false;
    QToolButton* mSaveLogButton;
    QWidget* mTimeCanvas;
    QWidget* mLogCanvas;
    QScrollBar* mVScrollBar;
    QScrollBar* mHScrollBar;
};
