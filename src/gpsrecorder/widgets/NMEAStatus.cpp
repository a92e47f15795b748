/*
 * Runs the GPS Status dialog: while shown, it opens the configured serial port and feeds its NMEA
 * sentences through an NMEAData. Three observers write fix, motion and satellite count into labels
 * and queue each new fix for a GpsRecorderThread. Begin and End bracket each showing: Begin builds
 * the NMEAData and recorder thread and starts the timers, End stops and tears them down, and
 * ShowModal calls both around exec(). Sample times and the stop countdown are seconds since Begin
 * on the injected microsecond clock. Unread sentence names are gathered briefly and told in one
 * message per showing.
 */
#include "gpsrecorder/widgets/NMEAStatus.h"

#include "app/AppProxy.h"
#include "core/DelegateSerial.h"
#include "core/MathExtras.h"
#include "core/NumberFormat.h"
#include "core/PrefsSource.h"
#include "core/widgets/WindowExt.h"
#include "gpslog/NMEALogSurvey.h"
#include "gpsrecorder/GpsRecorderThread.h"
#include "gpsrecorder/NMEAData.h"
#include "platform/Prompter.h"
#include "platform/QtBoundary.h"

#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <cmath>

namespace {

// Shown in every location label while the receiver has no fix.
const QString kNoLock = QStringLiteral("No Lock");
// 3600 s per hour over 5280 ft per mile; 88 ft/s times this is 60 MPH.
constexpr double kFeetPerSecondToMph = 360.0 / 528.0;

} // namespace

// The red disc of an open recording, with the seconds left once a stop is pending. It draws what the window
// tells it and reports a click released anywhere.
class RecordingIndicator : public QWidget {
public:
    struct State {
        bool recording = false;
        QString countdown; // empty while no stop is pending
    };

    RecordingIndicator(QWidget* parent, std::function<State()> state, std::function<void()> released)
        : QWidget(parent), mState(std::move(state)), mReleased(std::move(released)) {
        setFocusPolicy(Qt::NoFocus);
    }

    // Repaints only when what it shows changed.
    void Refresh() {
        // Compared with what the last paint recorded, not with the last Refresh, so an update is
        // asked for again on each tick until a paint takes in the new state.
        const State state = mState();
        if (state.recording != mShown.recording || state.countdown != mShown.countdown) {
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QtBoundary::Run([this] {
            // Recorded before the early return, so a cleared disc also counts as shown and Refresh
            // stops asking for repaints.
            mShown = mState();
            if (!mShown.recording) {
                return;
            }
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0xFF0000));
            painter.drawEllipse(rect());
            if (mShown.countdown.isEmpty()) {
                return;
            }
            QFont font = this->font();
            font.setPointSize(12);
            font.setBold(true);
            painter.setFont(font);
            painter.setPen(QColor(0xFFFFFF));
            painter.drawText(rect(), Qt::AlignCenter, mShown.countdown);
        });
    }
    // Accepting the press keeps it from the group box beneath; Qt then sends the matching release
    // here, wherever the button is let go.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent*) override {
        QtBoundary::Run([this] {
            mReleased();
            // Repaints at once, so the countdown a stop request may start shows without waiting
            // for the refresh timer.
            update();
        });
    }

private:
    std::function<State()> mState;
    std::function<void()> mReleased;
    State mShown;
};

// The link is owned through mGPSPort and the recorder gets the local-time source; the timers are
// only set up here, and Begin starts them.
NMEAStatus::NMEAStatus(const GPSPortSettings& settings, Services services, QWidget* parent)
    : QDialog(parent), mSettings(settings), mClock(std::move(services.clock)),
      mUtcClock(std::move(services.utcClock)),
      mGPSPort(std::make_unique<DelegateSerial>(std::move(services.link))),
      mRecorder(std::move(services.localNow)) {
    setWindowTitle(QStringLiteral("GPS Status"));
    resize(418, 200);
    WindowExt::MakeModalWindow(this, false);
    buildControls();
    mPortOpenTimer.setInterval(kPortOpenPeriodMs);
    connect(&mPortOpenTimer, &QTimer::timeout, this, QtBoundary::Slot([this] { PortOpenTimer_Action(); }));
    mUnrecognisedTimer.setSingleShot(true);
    mUnrecognisedTimer.setInterval(services.unrecognisedGatherMs);
    connect(&mUnrecognisedTimer, &QTimer::timeout, this, QtBoundary::Slot([this] { tellUnrecognised(); }));
    mRefreshRecordingIndicatorTimer.setInterval(kIndicatorRefreshMs);
    connect(&mRefreshRecordingIndicatorTimer, &QTimer::timeout, this,
            QtBoundary::Slot([this] { mRecordingIndicator->Refresh(); }));
    // The folder from the settings, kept unless the preferences name a non-null one.
    mSavedFileLocation = settings.saveFolder;
    UpdatePreferenceInfo();
    // mRegistered makes the destructor remove the handler only when it was added.
    if (AppProxy* controller = AppProxy::instance()) {
        controller->PrefsChangeHandlerAdd(this);
        mRegistered = true;
    }
}

NMEAStatus::~NMEAStatus() {
    // End returns at once when no showing is open, so this is harmless after ShowModal has already
    // ended one.
    End();
    if (mRegistered) {
        if (AppProxy* controller = AppProxy::instance()) {
            controller->PrefsChangeHandlerRemove(this);
        }
    }
}

QWidget* NMEAStatus::Indicator() const {
    return mRecordingIndicator;
}

void NMEAStatus::buildControls() {
    auto* locationBox = new QGroupBox(QStringLiteral("Location"), this);
    locationBox->setGeometry(20, 14, 378, 134);
    // The labels sit at window positions; inside the box they are offset by its corner.
    const auto label = [locationBox](const QString& text, int left, int top, int width) {
        auto* made = new QLabel(text, locationBox);
        made->setGeometry(left - 20, top - 14, width, 20);
        return made;
    };
    label(QStringLiteral("Latitude:"), 30, 40, 70);
    label(QStringLiteral("Longitude:"), 30, 60, 70);
    label(QStringLiteral("Altitude:"), 30, 80, 70);
    label(QStringLiteral("Speed:"), 30, 100, 70);
    label(QStringLiteral("Heading:"), 30, 120, 70);
    mLatitudeText = label(kNoLock, 100, 40, 150);
    mLongitudeText = label(kNoLock, 100, 60, 150);
    mAltitudeText = label(kNoLock, 100, 80, 150);
    mSpeedText = label(kNoLock, 100, 100, 150);
    mHeadingText = label(kNoLock, 100, 120, 150);
    label(QStringLiteral("# Satellites:"), 260, 40, 74);
    mNumSatellitesText = label(QStringLiteral("0"), 334, 40, 50);
    mNumSatellitesText->setIndent(4); // wider fonts than the design's would join the number to its label
    mRecordingIndicator = new RecordingIndicator(
        locationBox,
        [this] {
            // Read on each refresh tick and each paint, so it reflects the recorder as it is now.
            RecordingIndicator::State state;
            state.recording = mRecorder.IsRecording();
            const double savedEnd = mRecorder.SavedEndRecording();
            // A zero saved end means no stop is pending; otherwise the countdown is the seconds
            // left until that end plus the stop delay.
            if (state.recording && !MathExtras::IsZero(savedEnd)) {
                state.countdown = FormatNumber(savedEnd + GpsRecorder::kStopDelay - GetNowSeconds(), u"#");
            }
            return state;
        },
        [this] { RecordingIndicator_MouseUp(); });
    // Window position (356, 108), offset by the box corner like the labels.
    mRecordingIndicator->setGeometry(356 - 20, 108 - 14, 32, 32);
    mCancelButton = new QPushButton(QStringLiteral("&Close"), this);
    mCancelButton->setGeometry(318, 160, 80, 20);
    // Keeps Close from becoming the default button when focused, so Enter does not close the
    // window.
    mCancelButton->setAutoDefault(false);
    connect(mCancelButton, &QPushButton::clicked, this, QtBoundary::Slot([this] { CancelButton_Action(); }));
    mWaitingForSerialPortText = new QLabel(QStringLiteral("Waiting for Serial Port..."), this);
    mWaitingForSerialPortText->setGeometry(213, 8, 185, 20);
    mWaitingForSerialPortText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mWaitingForSerialPortText->hide();
}

void NMEAStatus::Run(const GPSPortSettings& settings) {
    // Built with default Services, and blocks until the window closes.
    NMEAStatus window(settings, Services());
    window.ShowModal();
}

void NMEAStatus::ShowModal() {
    Begin();
    exec();
    End();
}

void NMEAStatus::Begin() {
    // Built without a port; the port is only opened later by PortOpenTimer_Action, so no data can
    // arrive before the observers below are added.
    mNMEAData = std::make_unique<NMEAData>(nullptr, mClock, mUtcClock);
    mNMEAData->UseUnits(NMEAData::kUnitsFeet);
    mNMEAData->ConsolidateChanges(true);
    mNMEAData->SetUnrecognisedSentenceHandler([this](const QString& name) { gatherUnrecognised(name); });
    // Resets the gathered names and the told flag, so each showing can tell once.
    mUnrecognised = {};
    mTimeAtStart = mClock();
    // A value the first fix's change time is not expected to match, so the first locked fix counts
    // as new.
    mLastQueuedChange = -1;
    // Started before the port is attached, so the first sample queued finds the thread running.
    mFileSaveThread = std::make_unique<GpsRecorderThread>(mRecorder, mClock, mTimeAtStart);
    mFileSaveThread->Start();
    mNMEAData->Port(mGPSPort.get());
    mNMEAData->AddFixChangedDelegate({this, &NMEAStatus::MyFixChanged});
    mNMEAData->AddPositionVelocityChangedDelegate({this, &NMEAStatus::MyPositionVelocityChanged});
    mNMEAData->AddSatellitesInViewChangedDelegate({this, &NMEAStatus::MyNumSatellitesChanged});
    mPortOpenTimer.start();
    mRefreshRecordingIndicatorTimer.start();
}

void NMEAStatus::End() {
    // Nothing begun, or already ended.
    if (!mNMEAData) {
        return;
    }
    // Timers stop first, so no reopening, message or refresh runs against the parts torn down
    // below.
    mPortOpenTimer.stop();
    mUnrecognisedTimer.stop();
    mWaitingForSerialPortText->hide();
    if (mPortOpened) {
        mGPSPort->Port().close();
        mPortOpened = false;
    }
    mNMEAData->RemoveFixChangedDelegate({this, &NMEAStatus::MyFixChanged});
    mNMEAData->RemovePositionVelocityChangedDelegate({this, &NMEAStatus::MyPositionVelocityChanged});
    mNMEAData->RemoveSatellitesInViewChangedDelegate({this, &NMEAStatus::MyNumSatellitesChanged});
    mNMEAData->Port(nullptr);
    // The thread is stopped before the receiver is terminated and freed.
    mFileSaveThread->Stop();
    mFileSaveThread.reset();
    mNMEAData->Terminate();
    mNMEAData.reset();
    mRefreshRecordingIndicatorTimer.stop();
    // One last refresh with the timer stopped, so the disc shows the recorder as the stopped
    // thread left it.
    mRecordingIndicator->Refresh();
}

// Tried every 100 ms while the window is shown: a receiver plugged in later is picked up, and the label says
// why nothing shows meanwhile.
void NMEAStatus::PortOpenTimer_Action() {
    // The timer starts in Begin before exec() shows the window; ticks while it is hidden do
    // nothing.
    if (!isVisible()) {
        return;
    }
    mWaitingForSerialPortText->show();
    SerialLinkSettings link;
    link.portName = mSettings.port;
    link.baudRate = mSettings.baudRate;
    // A failed open leaves the label up and is tried again on the next tick.
    if (!mGPSPort->Port().open(link)) {
        return;
    }
    mPortOpenTimer.stop();
    mWaitingForSerialPortText->hide();
    mPortOpened = true;
}

void NMEAStatus::CancelButton_Action() {
    // Hiding a dialog that runs exec() ends that loop, so ShowModal goes on to End.
    hide();
}

void NMEAStatus::RecordingIndicator_MouseUp() {
    // A click only acts while recording.
    if (mRecorder.IsRecording()) {
        mRecorder.RequestStop();
    }
}

void NMEAStatus::PrefsStateChanged(QObject*) {
    UpdatePreferenceInfo();
}

void NMEAStatus::UpdatePreferenceInfo() {
    const DictionaryPtr prefs = PrefsSource::instance().GetPrefsFor(QStringLiteral("NMEA"));
    if (prefs->HasKey(QStringLiteral("NMEA_XMLSavedFolder"))) {
        const FolderItem folder = prefs->Value(QStringLiteral("NMEA_XMLSavedFolder")).toFolderItem();
        if (!folder.IsNull()) {
            mSavedFileLocation = folder;
        }
    }
    // Missing key means files are not organised.
    mKeepFilesOrganized = prefs->HasKey(QStringLiteral("OrganizeFiles")) &&
                          prefs->Value(QStringLiteral("OrganizeFiles")).toBoolean();
    // Passed on every time the preferences change, even when neither value changed.
    mRecorder.SetSaveFolder(mSavedFileLocation, mKeepFilesOrganized);
}

// Numbers below 1 keep their leading 0 ("0.500", not ".500"); whole numbers show "0" for zero.
QString NMEAStatus::DecDegToDMS(double value, const QString& negative, const QString& positive) {
    // Example: 37.7749 gives 37 degrees, floor(0.7749 × 60) = 46 minutes and (0.7749 − 46/60) ×
    // 3600 = 29.64 seconds, so 37 46' 29.640" N; zero takes the negative letter.
    const double a = std::abs(value);
    const double degrees = std::floor(a);
    const double minutes = std::floor((a - degrees) * 60);
    const double seconds = ((a - degrees) - minutes / 60) * 3600;
    return FormatNumber(degrees, u"#") + QLatin1Char(' ') + FormatNumber(minutes, u"#") +
           QStringLiteral("' ") + FormatNumber(seconds, u"0.000") + QStringLiteral("\" ") +
           (value > 0 ? positive : negative);
}

double NMEAStatus::GetNowSeconds() const {
    // Example: 2,500,000 µs after Begin gives 2.5 s.
    return (mClock() - mTimeAtStart) / 1e6;
}

// Latitude, longitude and altitude; with motion also heading and speed. "No Lock" for each without a fix.
QStringList NMEAStatus::locationTexts(const NMEAData& data, bool withMotion) const {
    // Matches the three or five labels the observers pass to setWhenChanged.
    const int count = withMotion ? 5 : 3;
    if (!data.Locked()) {
        return QStringList(count, kNoLock);
    }
    QStringList texts{DecDegToDMS(data.Latitude(), QStringLiteral("S"), QStringLiteral("N")),
                      DecDegToDMS(data.Longitude(), QStringLiteral("W"), QStringLiteral("E")),
                      FormatNumber(data.Altitude(), u"0.000")};
    if (withMotion) {
        texts << FormatNumber(data.Heading(), u"0.0")
              << FormatNumber(data.Velocity() * kFeetPerSecondToMph, u"0.00") + QStringLiteral(" MPH");
    }
    return texts;
}

namespace {

// Sets the labels to the texts when any of them differs; true when it did.
bool setWhenChanged(const QList<QLabel*>& labels, const QStringList& texts) {
    // Texts must hold at least as many entries as there are labels.
    for (qsizetype i = 0; i < labels.size(); ++i) {
        if (labels[i]->text() != texts[i]) {
            for (qsizetype j = 0; j < labels.size(); ++j) {
                labels[j]->setText(texts[j]);
            }
            return true;
        }
    }
    return false;
}

} // namespace

void NMEAStatus::MyFixChanged(NMEAData& data) {
    // Only the three position labels; no sample is queued on a fix change.
    setWhenChanged({mLatitudeText, mLongitudeText, mAltitudeText}, locationTexts(data, false));
}

void NMEAStatus::MyNumSatellitesChanged(NMEAData& data) {
    // NumSatellites gives 0 before any GGA or GSV.
    const QString text = FormatNumber(data.NumSatellites(), u"#");
    if (mNumSatellitesText->text() != text) {
        mNumSatellitesText->setText(text);
    }
}

// Every new fix is queued for the recorder, also when no text changed (a steady speed and course at a
// receiver's coarse resolution would otherwise leave positions out of the recording); losing the fix queues
// the last values once.
void NMEAStatus::MyPositionVelocityChanged(NMEAData& data) {
    const bool changed = setWhenChanged(
        {mLatitudeText, mLongitudeText, mAltitudeText, mHeadingText, mSpeedText}, locationTexts(data, true));
    // A locked reading whose change time differs from the last one queued.
    const bool newFix = data.Locked() && data.LastChangeMicroseconds() != mLastQueuedChange;
    // Once the fix is lost, the labels all read "No Lock" and nothing is new, so later unlocked
    // changes queue nothing.
    if (!changed && !newFix) {
        return;
    }
    // Recorded also when queuing for a text change, so the same change is not queued twice.
    mLastQueuedChange = data.LastChangeMicroseconds();
    // Example: a change at 2,500,000 µs after Begin is queued with time 2.5 s.
    mFileSaveThread->Enqueue({(data.LastChangeMicroseconds() - mTimeAtStart) / 1e6, data.Longitude(),
                              data.Latitude(), data.Altitude(), data.Heading(), data.Velocity()});
}

// The receiver tells each name once. The first starts the gathering; the message is shown after the data
// event has returned, so the receiver goes on reading while it is up, and once per opening of the window.
void NMEAStatus::gatherUnrecognised(const QString& name) {
    // After the message, names are no longer gathered during this showing.
    if (mUnrecognised.told) {
        return;
    }
    // Only the first kUnrecognisedNamesShown names are listed; the rest are only counted.
    if (mUnrecognised.names.size() < kUnrecognisedNamesShown) {
        mUnrecognised.names << name;
    } else {
        ++mUnrecognised.more;
    }
    // Kept with its "$" for the hint that says where the fixes are.
    if (NMEALogSurvey::IsAnotherTalkersRMC(name.toLatin1())) {
        mUnrecognised.otherTalkersRMC << '$' + name;
    }
    // Only the first name starts the timer; names arriving within unrecognisedGatherMs join the
    // same message.
    if (!mUnrecognisedTimer.isActive()) {
        mUnrecognisedTimer.start();
    }
}

void NMEAStatus::tellUnrecognised() {
    // Set before the message is shown, so names told while it is up are not gathered.
    mUnrecognised.told = true;
    Prompter::current().message(unrecognisedMessage());
}

// The names, and where the fixes are when they are only in another talker's RMC sentences.
QString NMEAStatus::unrecognisedMessage() const {
    QStringList names = mUnrecognised.names;
    if (mUnrecognised.more > 0) {
        // Example: three names beyond the shown ones add "3 more" to the list.
        names << QStringLiteral("%1 more").arg(mUnrecognised.more);
    }
    QString text = QStringLiteral("The GPS receiver sends sentences that Velmora does not read: %1.")
                       .arg(NMEALogSurvey::Listed(names));
    // The hint only appears while no locked GPRMC has been read, since only that sets
    // kCalcFromRMC; the timer that calls this stops in End, so mNMEAData is set here.
    if (!mUnrecognised.otherTalkersRMC.isEmpty() && mNMEAData->CalcLevel() != NMEAData::kCalcFromRMC) {
        text +=
            QStringLiteral(" Velmora cannot show its fixes: ") +
            NMEALogSurvey::FixesOfAnotherTalker(QStringLiteral("receiver"), mUnrecognised.otherTalkersRMC);
    }
    return text;
}
