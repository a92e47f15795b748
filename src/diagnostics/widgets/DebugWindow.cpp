/*
 * Holds DebugLog's rows in mRows and paints only their visible slice on two canvases: stamps in a
 * fixed-width left column, and messages in a column that also scrolls sideways. Both scroll bars
 * hold pixel offsets whose ranges come from the row count, the widest row and the canvas size.
 * paintRows turns the vertical offset into the first row drawn. New rows, resizing, the wheel and
 * keys all act through the scroll bars, whose valueChanged repaints the canvases. Closing only
 * hides the window unless it has been told the application is quitting.
 */
#include "diagnostics/widgets/DebugWindow.h"

#include "diagnostics/widgets/DebugLog.h"
#include "platform/Prompter.h"
#include "platform/QtBoundary.h"
#include "platform/SafeSave.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>
#include <functional>

namespace {

constexpr QSize kContentSize(650, 346);
constexpr QSize kMinimumSize(245, 161);
constexpr QColor kButtonBarColor(64, 64, 64);

// A plain widget whose painting is somebody else's.
class Canvas final : public QWidget {
public:
    using Paint = std::function<void(QPainter&)>;
    // paint may be null: the canvas then only fills its background, as the button bar does.
    Canvas(QWidget* parent, Paint paint, QColor background = Qt::white)
        : QWidget(parent), mPaint(std::move(paint)), mBackground(background) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QtBoundary::Run([this] {
            QPainter painter(this);
            painter.fillRect(rect(), mBackground);
            if (mPaint) {
                mPaint(painter);
            }
        });
    }

private:
    Paint mPaint;
    QColor mBackground;
};

// ((extent / step) - 1) * step, a page that keeps one row or column of the last one in view.
int pageStep(int extent, int step) {
    // Example: extent 346, step 16 gives 346 / 16 = 21, minus 1 is 20 rows, 320 pixels. An extent
    // under two steps gives 0, and a step of 0 is never divided by.
    return step > 0 ? std::max(extent / step - 1, 0) * step : 0;
}

} // namespace

DebugWindow::DebugWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), mFont(QFontDatabase::systemFont(QFontDatabase::FixedFont)),
      mRows([this](const QString& text) { return QFontMetrics(mFont).horizontalAdvance(text); }) {
    setWindowTitle(QStringLiteral("Debug Window"));
    setAttribute(Qt::WA_ShowWithoutActivating); // logging never takes the focus from the user's window
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));
    mFont.setPointSize(10);
    const QFontMetrics metrics(mFont);
    // Row height and cell width come from the 10-point font; the scroll bars step and page in
    // these units.
    mRowHeight = metrics.height();
    mCellWidth = metrics.horizontalAdvance(u'M');

    auto* buttonBar = new Canvas(this, nullptr, kButtonBarColor);
    // At least 22 pixels, or the widget font's height plus 6 when that is taller.
    buttonBar->setFixedHeight(std::max(22, QFontMetrics(font()).height() + 6));
    mSaveLogButton = new QToolButton(buttonBar);
    mSaveLogButton->setText(QStringLiteral("&Save Log..."));
    mSaveLogButton->setAutoRaise(false);
    auto* barLayout = new QHBoxLayout(buttonBar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->addWidget(mSaveLogButton);
    barLayout->addStretch();
    connect(mSaveLogButton, &QToolButton::clicked, this,
            QtBoundary::Slot([this] { SaveLogButton_Action(); }));

    mTimeCanvas = new Canvas(this, [this](QPainter& painter) { paintRows(painter, mTimeCanvas, true); });
    // The time column holds the longest stamp text, whatever the fixed font's width.
    mTimeCanvas->setFixedWidth(metrics.horizontalAdvance(QStringLiteral("0000-00-00 00:00:00.00 PM")) + 4);
    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    mLogCanvas = new Canvas(this, [this](QPainter& painter) { paintRows(painter, mLogCanvas, false); });
    mLogCanvas->setMinimumSize(20, mRowHeight);
    mVScrollBar = new QScrollBar(Qt::Vertical, this);
    mHScrollBar = new QScrollBar(Qt::Horizontal, this);
    for (QScrollBar* bar : {mVScrollBar, mHScrollBar}) {
        bar->setRange(0, 0);
        bar->setTracking(true);
    }
    mVScrollBar->setSingleStep(mRowHeight);
    mHScrollBar->setSingleStep(mCellWidth);
    connect(mVScrollBar, &QScrollBar::valueChanged, this, QtBoundary::Slot([this] {
                mLogCanvas->update();
                mTimeCanvas->update();
            }));
    connect(mHScrollBar, &QScrollBar::valueChanged, this, QtBoundary::Slot([this] { mLogCanvas->update(); }));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(1);
    // Row 0 has the bar across all four columns; row 1 has times, separator, messages and the
    // vertical bar; row 2 has the horizontal bar under the first three. Only the message column
    // and row 1 stretch.
    grid->addWidget(buttonBar, 0, 0, 1, 4);
    grid->addWidget(mTimeCanvas, 1, 0);
    grid->addWidget(separator, 1, 1);
    grid->addWidget(mLogCanvas, 1, 2);
    grid->addWidget(mVScrollBar, 1, 3);
    grid->addWidget(mHScrollBar, 2, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(1, 1);

    setMinimumSize(kMinimumSize);
    setMaximumSize(32000, 32000);
    resize(kContentSize);
    updatePageSteps();
}

void DebugWindow::Log(const QString& message) {
    // Passes through the shared DebugLog, so it may be called from any thread and does nothing in
    // a final release.
    DebugLog::Shared().Log(message);
}

void DebugWindow::LogMessage(const QString& message, const QDateTime& stamp) {
    mRows.Append(message, stamp);
    // With followBottom, a view scrolled to the end keeps following new rows, while one scrolled
    // up stays where it is.
    updateScrollRanges(true);
    mLogCanvas->update();
    mTimeCanvas->update();
}

// The ranges come from the rows and the canvas, never from adjusting the old range: a range that had been
// held at 0 must not grow into blank space when the window shrinks.
void DebugWindow::updateScrollRanges(bool followBottom) {
    const int widthRange = std::max(mRows.WidestRow() - mLogCanvas->width(), 0);
    mHScrollBar->setMaximum(widthRange); // pulls a value beyond it back

    const int heightRange = std::max(mRows.Count() * mRowHeight - mLogCanvas->height(), 0);
    // Compared with the old maximum, so it must be read before setMaximum. Example: 30 rows of 16
    // pixels on a 346-pixel canvas give 480 - 346 = 134, and a value at the old maximum 118 moves
    // on to 134.
    const bool atBottom = mVScrollBar->value() == mVScrollBar->maximum();
    mVScrollBar->setMaximum(heightRange);
    if (followBottom && atBottom) {
        mVScrollBar->setValue(heightRange);
    }
}

void DebugWindow::updatePageSteps() {
    mVScrollBar->setPageStep(pageStep(mLogCanvas->height(), mRowHeight));
    mHScrollBar->setPageStep(pageStep(mLogCanvas->width(), mCellWidth));
}

void DebugWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    QtBoundary::Run([this] {
        // The layout has placed the canvases already.
        updateScrollRanges(true);
        updatePageSteps();
    });
}

int DebugWindow::FirstVisibleRow() const {
    // Example: value 40 with 16-pixel rows starts at row 2.
    return mRowHeight > 0 ? mVScrollBar->value() / mRowHeight : 0;
}

void DebugWindow::paintRows(QPainter& painter, const QWidget* canvas, bool times) const {
    painter.setPen(Qt::black);
    painter.setFont(mFont);
    const QFontMetrics metrics(mFont);
    // A scroll value inside a row draws that row at the top, aligned to the top edge.
    const int left = times ? 0 : -mHScrollBar->value();
    // k counts the rows drawn from the top edge. Drawing stops once a row would start below the
    // canvas, so a partly shown last row is still drawn, or stops after the last row.
    for (int k = 0, row = FirstVisibleRow(); k * mRowHeight < canvas->height() && row < mRows.Count();
         ++k, ++row) {
        const DebugLogRow& each = mRows.Row(row);
        const int baseline = k * mRowHeight + metrics.ascent();
        if (!times) {
            painter.drawText(left, baseline, each.text);
        } else if (!each.stamp.isNull()) {
            painter.drawText(left, baseline, DebugLogRows::StampText(each.stamp));
        }
    }
}

void DebugWindow::SaveLogButton_Action() {
    PromptFileRequest request;
    request.title = QStringLiteral("Save Log");
    request.suggestedName = QStringLiteral("Debug Log.txt");
    request.filters = {QStringLiteral("Text File (*.txt)")};
    const QString path = Prompter::current().saveFile(request);
    // An empty path means the prompt was cancelled.
    if (path.isEmpty()) {
        return;
    }
    QByteArray text;
    for (const QString& line : mRows.MessageLines()) {
        // Every line ends with '\n', the last included, encoded as UTF-8.
        text += line.toUtf8() + '\n';
    }
    saveFileAtomically(path, text); // a failed save leaves the old file and says nothing
}

void DebugWindow::wheelEvent(QWheelEvent* event) {
    // The larger axis of the wheel turn picks the bar, so a mostly sideways swipe scrolls
    // horizontally with that bar's own step.
    const bool sideways = std::abs(event->angleDelta().x()) > std::abs(event->angleDelta().y());
    QCoreApplication::sendEvent(sideways ? mHScrollBar : mVScrollBar, event);
}

void DebugWindow::keyPressEvent(QKeyEvent* event) {
    const struct {
        int key;
        QScrollBar* bar;
        QAbstractSlider::SliderAction action;
    } keys[] = {
        {Qt::Key_Up, mVScrollBar, QAbstractSlider::SliderSingleStepSub},
        {Qt::Key_Down, mVScrollBar, QAbstractSlider::SliderSingleStepAdd},
        {Qt::Key_PageUp, mVScrollBar, QAbstractSlider::SliderPageStepSub},
        {Qt::Key_PageDown, mVScrollBar, QAbstractSlider::SliderPageStepAdd},
        {Qt::Key_Home, mVScrollBar, QAbstractSlider::SliderToMinimum},
        {Qt::Key_End, mVScrollBar, QAbstractSlider::SliderToMaximum},
        {Qt::Key_Left, mHScrollBar, QAbstractSlider::SliderSingleStepSub},
        {Qt::Key_Right, mHScrollBar, QAbstractSlider::SliderSingleStepAdd},
    };
    // A listed key moves its bar and is consumed; Home and End act only vertically, and any other
    // key goes on to QWidget.
    for (const auto& each : keys) {
        if (event->key() == each.key) {
            each.bar->triggerAction(each.action);
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void DebugWindow::closeEvent(QCloseEvent* event) {
    // mQuitting is set through SetQuitting when the application quits, so the close then really
    // closes.
    if (mQuitting) {
        event->accept();
        return;
    }
    // Otherwise a close only hides: the window and its rows survive, and DebugLog shows the window
    // again with the next message.
    hide();
    event->ignore();
}
