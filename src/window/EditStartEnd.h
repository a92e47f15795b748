#pragma once

#include "analysis/ShownSessions.h"
#include "window/StartEndFlags.h"

#include <QDialog>

#include <memory>

class DblBfrCanvas;
class QLabel;
class QPainter;
class QPushButton;
class SessionEntry;
class StripCanvas;

// The one session the Edit Start and End Times window charts: current, with no cursor, over its whole
// recording (1 s for a session without a usable rate).
class EditedSession final : public ShownSessions {
public:
    explicit EditedSession(std::shared_ptr<SessionEntry> session) : mSession(std::move(session)) {}
    int32_t Count() const override { return 1; }
    int32_t CurrentIndex() const override { return 0; }
    std::shared_ptr<SessionEntry> Session(int32_t) const override { return mSession; }
    double PlaybackTime() const override { return 0.0; }
    double EndTime() const override;

private:
    std::shared_ptr<SessionEntry> mSession;
};

// The modal "Edit Start and End Times" window for one session of a session window: a strip chart of the whole
// raw recording with a start and an end flag to drag over it, greyed outside the chosen times. OK gives the
// session the sample range nearest to the flags, AutoCrop moves both flags to the automatic crop, and every
// other way out (Cancel, Escape, the window manager's close) gives the session back the range the window
// remembered. While the window is open the session covers its whole recording.
class EditStartEnd final : public QDialog {
    Q_OBJECT
public:
    EditStartEnd(std::shared_ptr<SessionEntry> session, QWidget* parent = nullptr);
    ~EditStartEnd() override;

    StripCanvas* StripCanvas1() const { return mStripCanvas1; }
    DblBfrCanvas* StartEndSelCanvas() const { return mStartEndSelCanvas; }
    QPushButton* OKButton() const { return mOKButton; }
    QPushButton* CancelButton() const { return mCancelButton; }
    QPushButton* AutoCropButton() const { return mAutoCropButton; }
    const StartEndFlags& Flags() const { return mFlags; }

    void OKButton_Action();
    void CancelButton_Action();
    void AutoCropButton_Action();
    // Where the chart draws its data, before its grid and traces: the grey outside the chosen times, and
    // both flags placed again for the chart's scrolling and zoom.
    void StripCanvas1_Underpaint(QPainter& g);
    bool StartEndSelCanvas_MouseDown(int x, int y);
    void StartEndSelCanvas_MouseDrag(int x, int y);
    void StartEndSelCanvas_MouseUp(int x, int y);

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void CreateControls();
    void BindStripEvents();
    void TakeRange();
    StartEndFlags::Scale ChartScale() const;
    void MoveStartFlagTo(int x);
    void MoveEndFlagTo(int x);
    void PaintFlagBar(QPainter& g);
    bool MenuHandleHelpVelmoraHelp();

    std::shared_ptr<SessionEntry> mSessionEntry;
    std::unique_ptr<EditedSession> mShownSession;
    int32_t mCurFirstEntry = 0;
    int32_t mCurLastEntry = 0;
    int32_t mEntryCount = 0;
    double mSamplesPerSecond = 0.0;
    StartEndFlags mFlags;
    bool mFinished = false;

    StripCanvas* mStripCanvas1 = nullptr;
    QPushButton* mOKButton = nullptr;
    QPushButton* mCancelButton = nullptr;
    QPushButton* mAutoCropButton = nullptr;
    DblBfrCanvas* mStartEndSelCanvas = nullptr;
    QLabel* mLabel1 = nullptr;
};
