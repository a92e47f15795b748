#pragma once

#include "charts/SliderThumbs.h"
#include "core/widgets/DblBfrCanvas.h"

#include <QTimer>

#include <cstdint>
#include <functional>

// The session window's playback bar: a play/pause button, a position track with a picture thumb, a step-back
// and a step-forward button. It holds the playback position CurTime in [StartTime, EndTime], in seconds and
// always a multiple of 0.05. Playing moves the position 0.05 s per 50 ms of the clock (catching up one step
// per timer tick after a stall), the step buttons and NextValue/PrevValue move it by 0.05 s while stopped
// (a held button repeats after 1000 ms, then faster down to every 25 ms), and a click or drag on the track
// sets it. Every change raises ValueChanged synchronously, after the new time was stored and before the
// repaint is asked for.
class PlayController : public DblBfrCanvas {
    Q_OBJECT
public:
    struct Owner {
        std::function<void()> ValueChanged;
    };
    // Microseconds of a steady clock.
    using Clock = std::function<double()>;

    explicit PlayController(QWidget* parent = nullptr, SliderThumbs thumbs = {}, Clock clock = {});

    Owner& owner() { return mOwner; }

    double CurTime() const { return mCurTime; }
    double StartTime() const { return mStartTime; }
    double EndTime() const { return mEndTime; }
    // Rounded to 0.05 s, then kept inside the range; playback goes on from there. The setters ignore an
    // infinite or undefined time.
    void SetCurTime(double t);
    // Rounded to 0.05 s; the other end and the position follow. Neither stops playback.
    void SetStartTime(double t);
    void SetEndTime(double t);
    void DoValueChanged();
    // One step forward or back, as the step buttons make it; nothing while playing.
    void NextValue();
    void PrevValue();
    void StartPlaying();
    void StopPlaying();
    bool IsPlaying() const { return mPlaying; }

    // One tick of the play timer: the next playback step when it is due.
    void PerformAction();
    // The timers, for the session window's tests and this bar's: the play timer ticks every millisecond
    // while playing; the step timer repeats a held step button.
    const QTimer& PlayTimer() const { return mPlayTimer; }
    const QTimer& StepTimer() const { return mStepTimer; }
    // One tick of the step timer, as the timer runs it.
    void StepTimerTick();

protected:
    void Paint(QPainter& g) override;
    bool MouseDown(int x, int y) override;
    void MouseDrag(int x, int y) override;
    void MouseUp(int x, int y) override;
    void changeEvent(QEvent* event) override;

    // The part where the current press began: 1 play/pause, 2 track, 3 step back, 4 step forward; 0 when no
    // button is down.
    int mStartPart = 0;

private:
    enum Part { None = 0, PlayPause = 1, Track = 2, StepBack = 3, StepForward = 4 };

    Part zoneAt(int x) const;
    void dragOntoStepButton(Part part);
    void startStepRepeat(Part part);
    void HitMarker(int x, int y);
    void HitPlayPause();
    void HitStepBackward();
    void HitStepForward();
    void step(double delta);
    void raiseValueChanged();
    bool inside(int x, int y) const { return x >= 0 && x < width() && y >= 0 && y < height(); }

    Owner mOwner;
    SliderThumbs mThumbs;
    Clock mClock;
    double mCurTime = 0.0;
    double mEndTime = 0.0;
    int mInPart = None;
    double mNextPlayTime = 0.0;
    bool mPlaying = false;
    QTimer mPlayTimer;
    double mStartTime = 0.0;
    QTimer mStepTimer;
    std::function<void()> mStepAction;
};
