#include "window/EditStartEnd.h"

#include "analysis/SessionEntry.h"
#include "app/AppProxy.h"
#include "app/BundleResources.h"
#include "app/Menus.h"
#include "charts/DblBfrCanvas.h"
#include "charts/StripCanvas.h"
#include "core/InfoPoint.h"
#include "core/IntegerMath.h"
#include "core/widgets/LayoutCanvas.h"
#include "platform/QtBoundary.h"
#include "window/WindowHelp.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

const QColor kGrey(0xB0, 0xB0, 0xB0);
const QColor kBarBackground(237, 237, 237);

double value(const SessionEntry::InfoPointPtr& point) {
    return point ? point->data : 0.0;
}

} // namespace

EditStartEnd::EditStartEnd(std::shared_ptr<SessionEntry> session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      mSessionEntry(std::move(session)) {
    setWindowTitle(QStringLiteral("Edit Start and End Times"));
    setModal(true);
    setFixedSize(672, 391);
    CreateControls();
    // Qt raises no Open event for the chart: it opens here, with its zoom at 100, as it would have before.
    mStripCanvas1->Open();
    TakeRange();
    mStripCanvas1->CacheImage = false;
    mStripCanvas1->Rescale();
    MoveStartFlagTo(ChartScale().P(mFlags.startTime));
    MoveEndFlagTo(ChartScale().P(mFlags.endTime) + 1);
}

EditStartEnd::~EditStartEnd() {
    Menus::Shared().mHelpVelmoraHelp->ClearItemHandlers(
        DynMenuItem::SelectItem1(this, &EditStartEnd::MenuHandleHelpVelmoraHelp));
}

void EditStartEnd::CreateControls() {
    mStripCanvas1 = new StripCanvas(this);
    mStripCanvas1->setGeometry(0, 90, 672, 241);
    mStripCanvas1->setFocusPolicy(Qt::NoFocus);
    auto* buttonLayout = new LayoutCanvas(this);
    buttonLayout->setGeometry(16, 347, 646, 28);
    // The buttons lie in their group; their places are given in window terms.
    const auto button = [buttonLayout](const QString& text, int left) {
        auto* pushButton = new QPushButton(text, buttonLayout);
        pushButton->setGeometry(left - 16, 351 - 347 - 2, 80, 24);
        return pushButton;
    };
    mOKButton = button(QStringLiteral("OK"), 578);
    mOKButton->setDefault(true);
    mCancelButton = button(QStringLiteral("Cancel"), 482);
    mAutoCropButton = button(QStringLiteral("AutoCrop"), 20);
    setTabOrder(mOKButton, mCancelButton);
    setTabOrder(mCancelButton, mAutoCropButton);
    mStartEndSelCanvas = new DblBfrCanvas(this);
    mStartEndSelCanvas->setGeometry(0, 58, 672, 32);
    mStartEndSelCanvas->setFocusPolicy(Qt::NoFocus);
    mLabel1 =
        new QLabel(QStringLiteral("Drag the green (start) flag to the starting time, and the end (checkered) "
                                  "flag to the ending time.\nChanges made to the strips displayed in this "
                                  "chart are not saved."),
                   this);
    mLabel1->setGeometry(16, 14, 636, 32);
    mLabel1->setWordWrap(true);

    connect(mOKButton, &QPushButton::clicked, this,
            [this] { QtBoundary::Run([this] { OKButton_Action(); }); });
    connect(mCancelButton, &QPushButton::clicked, this, [this] { reject(); });
    connect(mAutoCropButton, &QPushButton::clicked, this,
            [this] { QtBoundary::Run([this] { AutoCropButton_Action(); }); });
    DblBfrCanvas::Events& bar = mStartEndSelCanvas->events();
    bar.Paint = [this](QPainter& g) { QtBoundary::Run([&] { PaintFlagBar(g); }); };
    bar.MouseDown = [this](int x, int y) {
        bool grabbed = false;
        QtBoundary::Run([&] { grabbed = StartEndSelCanvas_MouseDown(x, y); });
        return grabbed;
    };
    bar.MouseDrag = [this](int x, int y) { QtBoundary::Run([&] { StartEndSelCanvas_MouseDrag(x, y); }); };
    bar.MouseUp = [this](int x, int y) { QtBoundary::Run([&] { StartEndSelCanvas_MouseUp(x, y); }); };
    BindStripEvents();
}

void EditStartEnd::BindStripEvents() {
    // The chart shows the one edited session with its own strip choices, no cursor and no offset.
    StripCanvas::Owner& strip = mStripCanvas1->owner();
    SessionEntry* session = mSessionEntry.get();
    strip.GetBareDataPoints = [session](int) { return session->GetSamples(); };
    strip.GetCarRedline = [session](int) { return session->GetMaxRPM(); };
    strip.GetCurrentEntryIndex = [] { return 0; };
    strip.GetCurrentTimeInSession = [] { return 0.0; };
    strip.GetEndTimeInSession = [session] {
        const double rate = session->SamplesPerSecond();
        return rate > 0.0 ? session->RawSampleCount() / rate : 1.0;
    };
    strip.GetMaxAccel = [session](int) {
        return std::max(value(session->MaxAccel()), value(session->MaxBraking()));
    };
    strip.GetMaxCornering = [session](int) {
        return std::max(value(session->MaxLeft()), value(session->MaxRight()));
    };
    strip.GetMaxSpeed = [session](int) { return value(session->GetMaxSpeed()); };
    strip.GetMaxVertical = [session](int) { return value(session->MaxVertical()); };
    strip.GetNumSessionEntries = [] { return 1; };
    PrefsStore& prefs = AppProxy::instance()->Prefs();
    strip.GetStripTopName = [&prefs] { return prefs.GetEditStripTop(); };
    strip.GetStripMidName = [&prefs] { return prefs.GetEditStripMid(); };
    strip.GetStripBotName = [&prefs] { return prefs.GetEditStripBot(); };
    strip.StripTopChanged = [&prefs](const QString& name) { prefs.SetEditStripTop(name); };
    strip.StripMidChanged = [&prefs](const QString& name) { prefs.SetEditStripMid(name); };
    strip.StripBottomChanged = [&prefs](const QString& name) { prefs.SetEditStripBot(name); };
    strip.GetUltimateHeight = [this] { return mStripCanvas1->height(); };
    strip.Underpaint = [this](QPainter& g) { QtBoundary::Run([&] { StripCanvas1_Underpaint(g); }); };
}

void EditStartEnd::TakeRange() {
    SessionEntry& session = *mSessionEntry;
    mCurFirstEntry = session.RawSampleStart();
    mCurLastEntry = session.RawSampleEnd();
    mEntryCount = session.RawSampleCount();
    mSamplesPerSecond = session.SamplesPerSecond();
    session.RawSampleSetStartEnd(0, mEntryCount - 1);
    // A session without a usable rate has no times: both flags stay at its start.
    const double rate = mSamplesPerSecond > 0.0 ? mSamplesPerSecond : 1.0;
    mFlags.startTime = mCurFirstEntry / rate;
    mFlags.endTime = mCurLastEntry / rate;
}

StartEndFlags::Scale EditStartEnd::ChartScale() const {
    return {mEntryCount, mSamplesPerSecond, mStripCanvas1->width(), mStripCanvas1->GetCurrentHOffset(),
            mStripCanvas1->GetCurrentHScale()};
}

void EditStartEnd::MoveStartFlagTo(int x) {
    if (x != mFlags.startFlagLeft) {
        mFlags.MoveStartFlagTo(x);
        mStartEndSelCanvas->RefreshNow(true);
    }
}

void EditStartEnd::MoveEndFlagTo(int x) {
    if (x - StartEndFlags::kFlagWidth != mFlags.endFlagLeft) {
        mFlags.MoveEndFlagTo(x);
        mStartEndSelCanvas->RefreshNow(true);
    }
}

void EditStartEnd::PaintFlagBar(QPainter& g) {
    const int height = mStartEndSelCanvas->height();
    g.fillRect(0, 0, mStartEndSelCanvas->width(), height, kBarBackground);
    BundleResources& resources = BundleResources::Shared();
    const auto drawFlag = [&](const BundleResources::Picture& flag, int left) {
        if (flag && !flag->isNull()) {
            g.drawImage(QRect(left, 0, StartEndFlags::kFlagWidth, height), *flag);
        }
    };
    drawFlag(resources.StartFlag(), mFlags.startFlagLeft);
    drawFlag(resources.EndFlag(), mFlags.endFlagLeft);
}

void EditStartEnd::StripCanvas1_Underpaint(QPainter& g) {
    const int width = mStripCanvas1->width();
    const int height = mStripCanvas1->height();
    const StartEndFlags::Scale scale = ChartScale();
    const int start = scale.P(mFlags.startTime);
    if (start > 0) {
        g.fillRect(0, 0, start, height, kGrey);
    }
    MoveStartFlagTo(start);
    const int end = scale.P(mFlags.endTime);
    if (end < width) {
        g.fillRect(end, 0, width - end, height, kGrey);
    }
    MoveEndFlagTo(end + 1);
}

bool EditStartEnd::StartEndSelCanvas_MouseDown(int x, int) {
    return mFlags.MouseDown(x);
}

void EditStartEnd::StartEndSelCanvas_MouseDrag(int x, int) {
    if (mFlags.MouseDrag(x, mStartEndSelCanvas->width(), ChartScale())) {
        mStartEndSelCanvas->RefreshNow(true);
        mStripCanvas1->RefreshNow();
    }
}

void EditStartEnd::StartEndSelCanvas_MouseUp(int, int) {
    mFlags.MouseUp();
}

void EditStartEnd::AutoCropButton_Action() {
    mSessionEntry->AutoCrop(false);
    TakeRange();
    MoveStartFlagTo(ChartScale().P(mFlags.startTime));
    MoveEndFlagTo(ChartScale().P(mFlags.endTime) + 1);
    mStartEndSelCanvas->RefreshNow(true);
    mStripCanvas1->RefreshNow();
}

void EditStartEnd::OKButton_Action() {
    mSessionEntry->RawSampleSetStartEnd(IntegerMath::IRound(mFlags.startTime * mSamplesPerSecond),
                                        IntegerMath::IRound(mFlags.endTime * mSamplesPerSecond));
    mFinished = true;
    accept();
}

void EditStartEnd::CancelButton_Action() {
    mSessionEntry->RawSampleSetStartEnd(mCurFirstEntry, mCurLastEntry);
    mFinished = true;
}

void EditStartEnd::reject() {
    // Escape, Cancel and the window manager's close all give the session back its range; the session must not
    // stay widened to its whole recording.
    if (!mFinished) {
        QtBoundary::Run([this] { CancelButton_Action(); });
    }
    QDialog::reject();
}

void EditStartEnd::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    WindowHelp::DoFirstHelp(QStringLiteral("setting_time"));
}

void EditStartEnd::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange) {
        return;
    }
    const DynMenuItem::SelectItem1 help(this, &EditStartEnd::MenuHandleHelpVelmoraHelp);
    DynMenuItem* item = Menus::Shared().mHelpVelmoraHelp;
    isActiveWindow() ? item->SetItemHandlers(help) : item->ClearItemHandlers(help);
}

bool EditStartEnd::MenuHandleHelpVelmoraHelp() {
    WindowHelp::ShowAt(QStringLiteral("setting_time"));
    return true;
}
