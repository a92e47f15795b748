#pragma once

#include "app/AppWindows.h"
#include "core/SerialLink.h"
#include "data/PrefsChangeHandler.h"
#include "gpslog/UtcClock.h"
#include "gpsrecorder/GpsRecorder.h"
#include "gpsrecorder/MicrosecondClock.h"

#include <QDialog>
#include <QStringList>
#include <QTimer>

#include <memory>

class DelegateSerial;
class GpsRecorderThread;
class NMEAData;
class QLabel;
class QPushButton;
class RecordingIndicator;

// The modal "GPS Status" window: reads a GPS receiver on a serial port live, shows its fix, position, speed,
// heading and satellites, and records every drive to a recorded-GPS file while it is shown. A small red disc
// shows that a recording is open (with the seconds left once the vehicle has stopped); clicking it ends the
// recording. The port is opened again every 100 ms until it opens; "Close" stops everything in order.
class NMEAStatus : public QDialog, public PrefsChangeHandler {
    Q_OBJECT
public:
    static constexpr int kPortOpenPeriodMs = 100;
    static constexpr int kIndicatorRefreshMs = 250;
    // From the first sentence the receiver does not interpret, the names of such sentences are gathered this
    // long for the one message that names them (two cycles of a 1 Hz receiver: its whole cycle, whichever of
    // its sentences came first); the message shows this many of them.
    static constexpr int kUnrecognisedGatherMs = 2000;
    static constexpr qsizetype kUnrecognisedNamesShown = 10;

    // What the window talks to; tests pass their own port and clocks, and gather for less time.
    struct Services {
        std::unique_ptr<SerialLink> link = SerialLink::createSystemLink();
        MicrosecondClock clock = systemMicrosecondClock();
        UtcClock utcClock = systemUtcClock();
        GpsRecorder::LocalClock localNow = &QDateTime::currentDateTime;
        int unrecognisedGatherMs = kUnrecognisedGatherMs;
    };

    NMEAStatus(const GPSPortSettings& settings, Services services, QWidget* parent = nullptr);
    ~NMEAStatus() override;

    // The AppWindows hook: shows a window for the settings modally and closes it.
    static void Run(const GPSPortSettings& settings);

    // Begin, the modal loop until "Close", End.
    void ShowModal();
    // The modal period without its loop: starts the receiver, the recorder and the port opening...
    void Begin();
    // ...and closes the port and stops the receiver and the recorder, writing what is still queued.
    void End();

    void PrefsStateChanged(QObject* sender) override;

    // The text of an angle: degrees, minutes and seconds, then the hemisphere letter (`positive` above 0).
    static QString DecDegToDMS(double value, const QString& negative, const QString& positive);

    QLabel* LatitudeText() const { return mLatitudeText; }
    QLabel* LongitudeText() const { return mLongitudeText; }
    QLabel* AltitudeText() const { return mAltitudeText; }
    QLabel* SpeedText() const { return mSpeedText; }
    QLabel* HeadingText() const { return mHeadingText; }
    QLabel* NumSatellitesText() const { return mNumSatellitesText; }
    QLabel* WaitingForSerialPortText() const { return mWaitingForSerialPortText; }
    QPushButton* CancelButton() const { return mCancelButton; }
    QWidget* Indicator() const;
    NMEAData* Receiver() const { return mNMEAData.get(); }
    // While the window is shown.
    GpsRecorderThread* RecorderThread() const { return mFileSaveThread.get(); }
    GpsRecorder& Recorder() { return mRecorder; }
    bool PortOpened() const { return mPortOpened; }

private:
    void buildControls();
    void UpdatePreferenceInfo();
    void MyFixChanged(NMEAData& data);
    void MyPositionVelocityChanged(NMEAData& data);
    void MyNumSatellitesChanged(NMEAData& data);
    void PortOpenTimer_Action();
    void CancelButton_Action();
    void RecordingIndicator_MouseUp();
    void gatherUnrecognised(const QString& name);
    void tellUnrecognised();
    QString unrecognisedMessage() const;
    QStringList locationTexts(const NMEAData& data, bool withMotion) const;
    double GetNowSeconds() const;

    GPSPortSettings mSettings;
    MicrosecondClock mClock;
    UtcClock mUtcClock;
    std::unique_ptr<DelegateSerial> mGPSPort;
    std::unique_ptr<NMEAData> mNMEAData;
    GpsRecorder mRecorder;
    std::unique_ptr<GpsRecorderThread> mFileSaveThread;
    FolderItem mSavedFileLocation;
    bool mKeepFilesOrganized = false;
    bool mPortOpened = false;
    bool mRegistered = false;
    double mTimeAtStart = 0;
    double mLastQueuedChange = -1;
    // Of one opening of the window: the first unrecognised names, how many more, the RMC sentences of other
    // talkers among them, and whether the message was shown.
    struct Unrecognised {
        QStringList names;
        qsizetype more = 0;
        QStringList otherTalkersRMC;
        bool told = false;
    };
    Unrecognised mUnrecognised;
    QTimer mUnrecognisedTimer;
    QTimer mPortOpenTimer;
    QTimer mRefreshRecordingIndicatorTimer;

    QLabel* mLatitudeText = nullptr;
    QLabel* mLongitudeText = nullptr;
    QLabel* mAltitudeText = nullptr;
    QLabel* mSpeedText = nullptr;
    QLabel* mHeadingText = nullptr;
    QLabel* mNumSatellitesText = nullptr;
    QLabel* mWaitingForSerialPortText = nullptr;
    RecordingIndicator* mRecordingIndicator = nullptr;
    QPushButton* mCancelButton = nullptr;
};
