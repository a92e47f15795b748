/*
 * Implements the update progress dialog. The constructor places a label, a bar and a Cancel button
 * at fixed positions, centres the window on the primary screen and starts the 100 ms timer. The
 * setters only write mText under mTextLock or the atomic counters. UpdateTimer_Action copies those
 * values into the controls on the GUI thread. Cancel, Escape and closing the window all go through
 * CancelButton_Action.
 */
#include "update/widgets/ProgressWindow.h"

#include "core/widgets/LayoutInfo.h"
#include "core/widgets/WindowExt.h"
#include "platform/QtBoundary.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

ProgressWindow::ProgressWindow(QWidget* parent)
    : QDialog(parent), mProgressStatus(new QProgressBar(this)),
      mCancelButton(new QPushButton(tr("&Cancel"), this)), mMessageText(new QLabel(this)) {
    setWindowTitle(tr("Progress"));
    resize(440, 120);
    WindowExt::MakeModalWindow(this, false);

    mProgressStatus->setGeometry(20, 42, 400, 20);
    // A range of 0 to 0 is Qt's busy indicator, matching the initial mMaximum of 0.
    mProgressStatus->setRange(0, 0);
    mProgressStatus->setValue(0);
    mProgressStatus->setTextVisible(false);

    mCancelButton->setGeometry(340, 80, 80, 20);
    // Neither auto-default nor default, so Return does not trigger Cancel.
    mCancelButton->setAutoDefault(false);
    mCancelButton->setDefault(false);
    connect(mCancelButton, &QPushButton::clicked, this, QtBoundary::Slot([this] { CancelButton_Action(); }));

    mMessageText->setGeometry(20, 14, 400, 16);
    // Plain text, so a file name is never taken as rich text.
    mMessageText->setTextFormat(Qt::PlainText);
    mMessageText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    mUpdateTimer.setInterval(100);
    connect(&mUpdateTimer, &QTimer::timeout, this, QtBoundary::Slot([this] { UpdateTimer_Action(); }));
    mUpdateTimer.start();

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

void ProgressWindow::SetText(const QString& text) {
    const QMutexLocker lock(&mTextLock);
    mText = text;
}

void ProgressWindow::SetProgressMaximum(int32_t maximum) {
    mMaximum = maximum;
}

void ProgressWindow::SetProgressValue(int32_t value) {
    mValue = value;
}

void ProgressWindow::ResetProgress(int32_t maximum) {
    mMaximum = maximum;
    mValue = 0;
}

void ProgressWindow::IncrementProgress() {
    ++mValue;
}

void ProgressWindow::ShowModal() {
    exec();
}

void ProgressWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // showEvent fires on every show; mOpened keeps the layout pass to the first one.
    if (!mOpened) {
        mOpened = true;
        QtBoundary::Run([this] { Event_Open(); });
    }
}

// Escape and the window manager's close come here: both mean Cancel.
void ProgressWindow::reject() {
    // Replaces QDialog's own reject so that Escape and closing the window set cancelled before
    // hiding.
    QtBoundary::Run([this] { CancelButton_Action(); });
}

void ProgressWindow::CancelButton_Action() {
    cancelled = true;
    hide();
}

void ProgressWindow::UpdateTimer_Action() {
    QString text;
    {
        const QMutexLocker lock(&mTextLock);
        text = mText;
    }
    // Each control is set only when its value changed, not on every tick.
    if (text != mMessageText->text()) {
        mMessageText->setText(text);
    }
    // The bar never goes below 0: a negative maximum shows as busy.
    if (const int32_t maximum = mMaximum; maximum != mProgressStatus->maximum()) {
        mProgressStatus->setRange(0, maximum);
    }
    if (const int32_t value = mValue; value != mProgressStatus->value()) {
        mProgressStatus->setValue(value);
    }
}

// The controls keep their places: the tree only takes their bottom locks while the window opens.
void ProgressWindow::Event_Open() {
    LayoutInfo root;
    root.AppendLayout(std::make_shared<LayoutInfo>(mMessageText));
    root.AppendLayout(std::make_shared<LayoutInfo>(mProgressStatus, 0));
    root.AppendLayout(std::make_shared<LayoutInfo>(mCancelButton));
    root.AdjustWindowToNewLayout(this);
}
