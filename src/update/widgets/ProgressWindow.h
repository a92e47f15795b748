#pragma once

#include <QDialog>
#include <QMutex>
#include <QString>
#include <QTimer>

#include <atomic>
#include <cstdint>

class QLabel;
class QProgressBar;
class QPushButton;

// The modal "Progress" window of the software update: a line of text, a progress bar and Cancel. Whoever
// drives the work never touches the controls: the setters only store the requested values (from any thread),
// and a 100 ms timer, running from creation, copies each changed value into its control. A maximum of 0 shows
// a busy bar. Cancel (or Escape) sets `cancelled` for good and hides the window; hiding it from the owner's
// side, once the work is over, ends the modal display as well.
class ProgressWindow final : public QDialog {
    Q_OBJECT
public:
    explicit ProgressWindow(QWidget* parent = nullptr);

    void SetText(const QString& text);
    void SetProgressMaximum(int32_t maximum);
    void SetProgressValue(int32_t value);
    // The maximum, then the value 0.
    void ResetProgress(int32_t maximum);
    void IncrementProgress();

    // Shows the window modally; returns once it has been hidden. Main thread only.
    void ShowModal();

    QLabel* MessageText() const { return mMessageText; }
    QProgressBar* ProgressStatus() const { return mProgressStatus; }
    QPushButton* CancelButton() const { return mCancelButton; }

    std::atomic<bool> cancelled = false;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void reject() override;
    void CancelButton_Action();
    void UpdateTimer_Action();
    void Event_Open();

    QProgressBar* mProgressStatus;
    QPushButton* mCancelButton;
    QLabel* mMessageText;
    QTimer mUpdateTimer;
    bool mOpened = false;

    QMutex mTextLock;
    QString mText; // guarded by mTextLock
    std::atomic<int32_t> mMaximum = 0;
    std::atomic<int32_t> mValue = 0;
};
