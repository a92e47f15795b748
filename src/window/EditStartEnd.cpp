/*
 * Lets the user pick a session's start and end times by dragging two flags over a strip chart of
 * its whole raw recording. TakeRange remembers the session's sample range and then widens it.
 * mFlags holds the chosen times and the flags' pixel places, and ChartScale converts between the
 * two for the chart's current width, scroll and zoom. Each chart paint greys the area outside the
 * times and places the flags again, and drags on the flag bar move mFlags and repaint both
 * canvases. OK writes rounded sample indexes back, and every other way out restores the remembered
 * range through reject.
 */
#include "window/EditStartEnd.h"

#include "analysis/SessionEntry.h"
#include "app/AppProxy.h"
#include "app/BundleResources.h"
#include "app/Menus.h"
#include "charts/StripCanvas.h"
#include "core/IntegerMath.h"
#include "core/widgets/DblBfrCanvas.h"
#include "core/widgets/LayoutCanvas.h"
#include "core/widgets/WindowExt.h"
#include "platform/QtBoundary.h"
#include "window/WindowHelp.h"

#include <QEvent>

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <array>

namespace {

// Fills the chart outside the chosen times.
const QColor kGrey(0xB0, 0xB0, 0xB0);
const QColor kBarBackground(237, 237, 237);

} // namespace

// Seconds are samples divided by the rate, so 6000 samples at 20 per second give 300 s. A rate of
// 0 or less yields 1 s.
double EditedSession::EndTime() const {
    const double rate = mSession->SamplesPerSecond();
    return rate > 0.0 ? mSession->RawSampleCount() / rate : 1.0;
}

// TakeRange sets mEntryCount and the rate before ChartScale is first used, and it widens the
// session before Rescale runs. The end flag gets the pixel one past the end time, as in
// StripCanvas1_Underpaint.
EditStartEnd::EditStartEnd(std::shared_ptr<SessionEntry> session, QWidget* parent)
    : QDialog(parent), mSessionEntry(std::move(session)) {
    setWindowTitle(QStringLiteral("Edit Start and End Times"));
    resize(672, 391);
    // Every way out but OK restores the range, so the frame offers no close button either.
    WindowExt::MakeModalWindow(this, false);
    CreateControls();
    // Qt raises no Open event for the chart: it opens here, with its zoom at 100, as it would have before.
    mStripCanvas1->Open();
    TakeRange();
    mStripCanvas1->CacheImage = false;
    mStripCanvas1->Rescale();
    MoveStartFlagTo(ChartScale().P(mFlags.startTime));
    MoveEndFlagTo(ChartScale().P(mFlags.endTime) + 1);
}

// Takes this window's handler off the shared help menu item, so the menu no longer calls into a
// destroyed window.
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
        // Converts window x to group x: the group starts at 16, so OK at 578 lands at 562. The y
        // is 351 - 347 - 2 = 2 inside the 28-high group.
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
    // Cancel only rejects, and reject does the restoring, so Escape and the close button take the
    // same path.
    connect(mCancelButton, &QPushButton::clicked, this, [this] { reject(); });
    connect(mAutoCropButton, &QPushButton::clicked, this,
            [this] { QtBoundary::Run([this] { AutoCropButton_Action(); }); });
    DblBfrCanvas::Events& bar = mStartEndSelCanvas->events();
    bar.Paint = [this](QPainter& g) { QtBoundary::Run([&] { PaintFlagBar(g); }); };
    // The canvas gets back whether mFlags took the press.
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
    mShownSession = std::make_unique<EditedSession>(mSessionEntry);
    mStripCanvas1->SetSessions(mShownSession.get());
    StripCanvas::Owner& strip = mStripCanvas1->owner();
    PrefsStore& prefs = AppProxy::instance()->Prefs();
    strip.GetStripNames = [&prefs] {
        return QStringList{prefs.GetEditStripTop(), prefs.GetEditStripMid(), prefs.GetEditStripBot()};
    };
    connect(mStripCanvas1, &StripCanvas::StripChosen, this,
            QtBoundary::Slot([&prefs](int position, const QString& name) {
                // position picks the top, middle or bottom setter. at() throws std::out_of_range
                // for any position outside 0 to 2.
                const std::array<void (PrefsStore::*)(const QString&), 3> setters{
                    &PrefsStore::SetEditStripTop, &PrefsStore::SetEditStripMid, &PrefsStore::SetEditStripBot};
                (prefs.*setters.at(position))(name);
            }));
    strip.GetUltimateHeight = [this] { return mStripCanvas1->height(); };
    strip.Underpaint = [this](QPainter& g) { QtBoundary::Run([&] { StripCanvas1_Underpaint(g); }); };
}

// Saves the current range for a later restore, then sets the session to samples 0 to count - 1 and
// turns the saved samples into times. For example, a first entry of 200 at 20 per second starts
// the flags at 10 s. When AutoCrop calls this, the cropped range becomes the remembered one, so a
// later Cancel restores that range.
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

// Built fresh on each call, so it reflects the chart's current width, scroll offset and zoom.
StartEndFlags::Scale EditStartEnd::ChartScale() const {
    return {mEntryCount, mSamplesPerSecond, mStripCanvas1->width(), mStripCanvas1->GetCurrentHOffset(),
            mStripCanvas1->GetCurrentHScale()};
}

// StripCanvas1_Underpaint calls this on every chart paint, and the check keeps an unmoved flag
// from repainting the flag bar again.
void EditStartEnd::MoveStartFlagTo(int x) {
    if (x != mFlags.startFlagLeft) {
        mFlags.MoveStartFlagTo(x);
        mStartEndSelCanvas->RefreshNow(true);
    }
}

void EditStartEnd::MoveEndFlagTo(int x) {
    // The end flag is kept by its left edge, kFlagWidth left of x, so x is compared in that form.
    if (x - StartEndFlags::kFlagWidth != mFlags.endFlagLeft) {
        mFlags.MoveEndFlagTo(x);
        mStartEndSelCanvas->RefreshNow(true);
    }
}

void EditStartEnd::PaintFlagBar(QPainter& g) {
    const int height = mStartEndSelCanvas->height();
    g.fillRect(0, 0, mStartEndSelCanvas->width(), height, kBarBackground);
    BundleResources& resources = BundleResources::Shared();
    const auto drawFlag = [&](const BundleResources::Picture& flag, int left, bool mirrored) {
        // A missing or null picture is skipped, and the rest of the bar still paints.
        if (flag && !flag->isNull()) {
            g.drawImage(QRect(left, 0, StartEndFlags::kFlagWidth, height),
                        mirrored ? flag->mirrored(true, false) : *flag);
        }
    };
    // Both pictures have their pole at the left. The end flag lies left of the kept range's end, so it is
    // drawn mirrored: its pole stands at the end, where the grey begins, as the start flag's stands at the
    // start.
    drawFlag(resources.StartFlag(), mFlags.startFlagLeft, false);
    drawFlag(resources.EndFlag(), mFlags.endFlagLeft, true);
}

void EditStartEnd::StripCanvas1_Underpaint(QPainter& g) {
    const int width = mStripCanvas1->width();
    const int height = mStripCanvas1->height();
    const StartEndFlags::Scale scale = ChartScale();
    const int start = scale.P(mFlags.startTime);
    // Greys only when the start pixel is inside the chart; a start scrolled off to the left leaves
    // nothing to grey.
    if (start > 0) {
        g.fillRect(0, 0, start, height, kGrey);
    }
    MoveStartFlagTo(start);
    const int end = scale.P(mFlags.endTime);
    // Greys from the end pixel to the right edge, so a width of 672 with the end at 600 greys 72
    // columns.
    if (end < width) {
        g.fillRect(end, 0, width - end, height, kGrey);
    }
    // The end flag's right edge sits one pixel past the end time's pixel.
    MoveEndFlagTo(end + 1);
}

bool EditStartEnd::StartEndSelCanvas_MouseDown(int x, int) {
    return mFlags.MouseDown(x);
}

void EditStartEnd::StartEndSelCanvas_MouseDrag(int x, int) {
    // A true result means a flag moved, and the chart repaints too so its grey follows the flag.
    if (mFlags.MouseDrag(x, mStartEndSelCanvas->width(), ChartScale())) {
        mStartEndSelCanvas->RefreshNow(true);
        mStripCanvas1->RefreshNow();
    }
}

void EditStartEnd::StartEndSelCanvas_MouseUp(int, int) {
    mFlags.MouseUp();
}

void EditStartEnd::AutoCropButton_Action() {
    // The session's automatic crop sets its range. TakeRange then reads that range, widens the
    // session again and sets the flag times.
    mSessionEntry->AutoCrop(false);
    TakeRange();
    MoveStartFlagTo(ChartScale().P(mFlags.startTime));
    MoveEndFlagTo(ChartScale().P(mFlags.endTime) + 1);
    mStartEndSelCanvas->RefreshNow(true);
    mStripCanvas1->RefreshNow();
}

void EditStartEnd::OKButton_Action() {
    // Converts times back to samples with rounding: 12.34 s at 20 per second is 246.8, which gives
    // sample 247.
    mSessionEntry->RawSampleSetStartEnd(IntegerMath::IRound(mFlags.startTime * mSamplesPerSecond),
                                        IntegerMath::IRound(mFlags.endTime * mSamplesPerSecond));
    // Marks the range as settled so a later reject does not restore over it.
    mFinished = true;
    accept();
}

void EditStartEnd::CancelButton_Action() {
    // Restores the range remembered by TakeRange. This does not close the window; reject does.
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
    // Only activation changes matter here. The shared help menu item is bound to this window while
    // it is active and unbound when it is not.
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
