/*
 * Builds a session display window out of fixed-position controls and passes every user and system
 * event to a DisplayWindowProxy, which holds the window's behaviour. forward and answer guard each
 * call into the proxy: nothing reaches it before the proxy exists or after the window is closed,
 * and answer then returns its fallback. The constructor builds the controls, creates the proxy,
 * binds the events, raises the open events and loads the first session, in that order. The
 * constructor's failure path, closeEvent and the destructor each set mClosed, so HandleClose runs
 * at most once.
 */
#include "window/DisplayWindow.h"

#include "app/BundleResources.h"
#include "app/FileDropTarget.h"
#include "app/MainMenuBar.h"
#include "charts/G_GCircleCanvas.h"
#include "charts/MiniSlider.h"
#include "charts/PlayController.h"
#include "charts/StripCanvas.h"
#include "core/widgets/ControlLocks.h"
#include "core/widgets/WindowExt.h"
#include "platform/QtBoundary.h"
#include "table/DataViewCanvas.h"
#include "window/ChartPanel.h"
#include "window/DisclosureTriangle.h"
#include "window/DisplayWindowProxy.h"
#include "window/EditStartEnd.h"
#include "window/MapAreaLayout.h"
#include "window/PlainCanvas.h"
#include "window/ScreenGeometry.h"
#include "window/SessionTable.h"
#include "window/SessionWindowCommands.h"
#include "window/WindowHelp.h"
#include "window/ZoomIcons.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>
#include <QWheelEvent>
#include <QWindowStateChangeEvent>

using ControlLocks::Bottom;
using ControlLocks::Left;
using ControlLocks::Right;
using ControlLocks::Top;

namespace {

// Tooltips for the controls set in CreateControls.
const QString kTableTip = QStringLiteral(
    "The table view of the current information for the session(s). You can use the rotation control to "
    "rotate "
    "the map for that session. To zoom in to get more detail, there's a zoom popup in the bottom-left of the "
    "window.");
const QString kStripTip = QStringLiteral(
    "Displays the strip chart showing engine RPMs, and lateral and longitudinal acceleration.");
const QString kCircleTip =
    QStringLiteral("Displays the G-G circle with marks at 0.5, 0.75, 1.0, 1.1, 1.2, 1.3, and 1.4 G");
const QString kDiscloseTip = QStringLiteral("Displays or hides the strip chart and G circle.");
const QString kPlaybackTip = QStringLiteral("Moves the car position marker in the map and the marker in the "
                                            "strip chart. Click on the arrow on the left "
                                            "side to automatically advance the marker, or on the arrows on "
                                            "the right to move the marker to the next or "
                                            "previous visible data sample.");

// The controls below the data table are placed in window coordinates; their parents start here.
constexpr int enclosureTop = 40;
// Both parents start at the same window row, so the erase canvas sits at the enclosure's own top,
// local y 0.
constexpr int eraseTop = 40;

// Sets the geometry in the parent's coordinates, records the control's locked edges with
// ControlLocks, and returns the control so it can be stored in a member.
template <class Control>
Control* place(Control* control, int left, int top, int width, int height, ControlLocks::Edges locks) {
    control->setGeometry(left, top, width, height);
    ControlLocks::Set(control, locks);
    return control;
}

} // namespace

// Runs body only while the window is open and the proxy exists; otherwise the call is dropped.
template <class Body> void DisplayWindow::forward(Body&& body) {
    if (!mClosed && mDisplayWindowProxy) {
        QtBoundary::Run(std::forward<Body>(body));
    }
}

// result starts at fallback and is replaced only by what body returns.
template <class R, class Body> R DisplayWindow::answer(Body&& body, R fallback) {
    if (mClosed || !mDisplayWindowProxy) {
        return fallback;
    }
    R result = fallback;
    QtBoundary::Run([&] { result = body(); });
    return result;
}

DisplayWindow::DisplayWindow(std::shared_ptr<AccelData> data, const FolderItem& file) {
    // Closing deletes the window, so the destructor follows closeEvent.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Untitled"));
    // The icon is set only when the bundle has one and it is not null.
    if (const BundleResources::Picture icon = BundleResources::Shared().Icon(); icon && !icon->isNull()) {
        setWindowIcon(QIcon(QPixmap::fromImage(*icon)));
    }
    MainMenuBar::Shared().AttachTo(menuBar());
    FileDropTarget::Install(*this);
    auto* content = new PlainCanvas(this);
    content->setMinimumSize(600, 400);
    content->resize(800, 500);
    setCentralWidget(content);
    // The content area is 800 x 500 whatever the menu bar takes.
    layout()->activate();
    // Example: with the window 530 tall and the content 480, the frame and menu bar take 50, so
    // the window becomes 550 and the content 500.
    resize(800, height() - content->height() + 500);
    layout()->activate();
    CreateControls();
    // The proxy must exist before BindEvents, whose handlers capture its pointer.
    mDisplayWindowProxy = std::make_unique<DisplayWindowProxy>(*this);
    BindEvents();
    // Qt raises no Open events for controls: the zoom slider's and the strip chart's come first, then the
    // window's, as the framework would raise them, and only then does the first session arrive.
    mDisplayWindowProxy->MapArea().ZoomSliderOpen();
    mStripCanvas1->Open();
    mDisplayWindowProxy->HandleOpen();
    try {
        mDisplayWindowProxy->Init(std::move(data), file);
    } catch (...) {
        // The window will not be shown: it leaves the Windows menu and the lists it joined at once.
        mDisplayWindowProxy->HandleClose();
        mClosed = true;
        // The exception goes on to the caller after the window has left the menus and lists.
        throw;
    }
    // The program ending closes the window as the user would, so its sessions' view settings are kept.
    connect(qApp, &QCoreApplication::aboutToQuit, this, QtBoundary::Slot([this] { close(); }));
    // From here on the window's content and the map area tell of their new sizes, once their children have
    // followed; the first session's layout measured them as built.
    for (QWidget* resized : {centralWidget(), mMapArea}) {
        // Both widgets are PlainCanvas objects, made in the constructor and in CreateControls.
        static_cast<PlainCanvas*>(resized)->SetResized(
            [this] { forward([this] { mDisplayWindowProxy->HandleResizing(); }); });
    }
}

DisplayWindow::~DisplayWindow() {
    // A window deleted without closing (the program ending) still leaves the menus and lists it joined.
    if (!mClosed && mDisplayWindowProxy) {
        QtBoundary::Run([this] { mDisplayWindowProxy->HandleClose(); });
    }
    mClosed = true;
    // The views and maps go while their owner and provider still exist; they may ask it as they go.
    mDataViewCanvas1->SetSessions(nullptr);
    delete takeCentralWidget();
}

void DisplayWindow::CreateControls() {
    QWidget* content = centralWidget();
    // Each position is a window row minus the parent's top. For example, the strip at window row
    // 96 sits at 56 inside the enclosure, which starts at row 40.
    mDataViewCanvas1 = place(new DataViewCanvas(content), 0, 0, 800, 40, Left | Top | Right);
    mDataViewCanvas1->setToolTip(kTableTip);
    mDisplayEnclosure = place(new QWidget(content), 0, enclosureTop, 800, 461, Left | Top | Right | Bottom);
    mStripCanvas1 =
        place(new StripCanvas(mDisplayEnclosure), 0, 96 - enclosureTop, 576, 10, Left | Top | Right);
    mStripCanvas1->CacheImage = true;
    mStripCanvas1->setToolTip(kStripTip);
    // Both charts start hidden; the disclosure steps show them once they have height.
    mStripCanvas1->hide();
    mGCircleCanvas1 =
        place(new G_GCircleCanvas(mDisplayEnclosure), 575, 96 - enclosureTop, 225, 10, Top | Right);
    mGCircleCanvas1->setToolTip(kCircleTip);
    mGCircleCanvas1->hide();
    auto* mapArea = new PlainCanvas(mDisplayEnclosure);
    // The map area starts on the charts' row and covers them; 56 + 405 = 461 fills the enclosure.
    mMapArea = place(mapArea, 0, 96 - enclosureTop, 800, 405, Left | Top | Right | Bottom);
    // The erase canvas covers window rows 40 to 95 and holds the scroll bar, the rule, the
    // playback control and the triangle, placed at local rows 0, 15, 28 and 38.
    mEraseBackgroundCanvas = place(new PlainCanvas(mDisplayEnclosure, true), 0, eraseTop - enclosureTop, 800,
                                   56, Left | Top | Right);
    mDataViewScroll = place(new QScrollBar(Qt::Horizontal, mEraseBackgroundCanvas), 0, 40 - eraseTop, 800, 16,
                            Left | Top | Right);
    // The bar starts with an empty range; eventFilter sends wheel turns over it to the table.
    mDataViewScroll->setRange(0, 0);
    mDataViewScroll->setSingleStep(1);
    mDataViewScroll->setPageStep(20);
    mDataViewScroll->setTracking(true);
    mDataViewScroll->setFocusPolicy(Qt::StrongFocus);
    mDiscloseAddlInfo =
        place(new DisclosureTriangle(mEraseBackgroundCanvas), 0, 78 - eraseTop, 18, 18, Left | Top);
    mDiscloseAddlInfo->setToolTip(kDiscloseTip);
    mPositionController = place(new PlayController(mEraseBackgroundCanvas, {}, playbackClock()), 20,
                                68 - eraseTop, 760, 16, Left | Top | Right);
    mPositionController->setToolTip(kPlaybackTip);
    auto* rule = new PlainCanvas(mEraseBackgroundCanvas, true);
    mScrollBarBottomLine = place(rule, 0, 55 - eraseTop, 800, 1, Left | Top | Right);
    rule->SetPaint([](QPainter& g) { g.drawLine(0, 0, g.device()->width(), 0); });
    // The zoom row ends on the content's last pixel row; the enclosure reaches one row further, where a row
    // of the knob and icons would be cut off.
    constexpr int zoomTop = 484;
    auto* small = new PlainCanvas(mDisplayEnclosure, true);
    // 484 - 40 = 444 inside the enclosure; 16 rows from 484 end at window row 499, the content's
    // last.
    mZoomSmallImage = place(small, 0, zoomTop - enclosureTop, 16, 16, Left | Bottom);
    small->SetPaint([](QPainter& g) { ZoomIcons::DrawSmall(g, g.device()->width(), g.device()->height()); });
    mZoomSlider = place(new MiniSlider(mDisplayEnclosure), 17, zoomTop - enclosureTop, 80, 16, Left | Bottom);
    auto* large = new PlainCanvas(mDisplayEnclosure, true);
    mZoomLargeImage = place(large, 98, zoomTop - enclosureTop, 16, 16, Left | Bottom);
    large->SetPaint([](QPainter& g) { ZoomIcons::DrawLarge(g, g.device()->width(), g.device()->height()); });
    mAnimationTimer = new QTimer(this);
    // DiscloseAddlInfoAction sets its own interval before it starts the timer.
    mAnimationTimer->setInterval(3);
}

void DisplayWindow::BindEvents() {
    DisplayWindowProxy* proxy = mDisplayWindowProxy.get();
    // The table's clip does not go through forward: it calls SessionTable directly and uses no
    // proxy.
    mDataViewCanvas1->events().ClipPict = [](const QImage& full, int width, int height) {
        return SessionTable::ClipPict(full, width, height);
    };
    static_cast<PlainCanvas*>(mMapArea)->SetPaint(
        [this, proxy](QPainter& g) { forward([&] { proxy->MapArea().MapAreaPaint(g); }); });
    mDataViewScroll->installEventFilter(this);
    connect(mDiscloseAddlInfo, &QAbstractButton::clicked, this,
            [this, proxy] { forward([&] { proxy->Charts().DiscloseAddlInfoAction(proxy->Maximized()); }); });
    connect(mAnimationTimer, &QTimer::timeout, this,
            [this, proxy] { forward([&] { proxy->Charts().AnimationTimerAction(); }); });
    mPositionController->owner().ValueChanged = [this, proxy] {
        forward([&] { proxy->PositionControllerValueChanged(); });
    };
    mZoomSlider->owner().ValueChanged = [this, proxy] {
        forward([&] { proxy->MapArea().ZoomSliderChange(); });
    };
}

// A function-local static shared by every window; SetPlaybackClock replaces the clock that each
// later PlayController is given.
PlayController::Clock& DisplayWindow::playbackClock() {
    static PlayController::Clock clock;
    return clock;
}

void DisplayWindow::SetPlaybackClock(PlayController::Clock clock) {
    playbackClock() = std::move(clock);
}

int DisplayWindow::ContentWidth() const {
    return centralWidget()->width();
}

int DisplayWindow::ContentHeight() const {
    return centralWidget()->height();
}

QRect DisplayWindow::ContentRect() const {
    // In screen coordinates, so DisclosurePlan can compare it with the screens' available areas.
    return QRect(centralWidget()->mapToGlobal(QPoint(0, 0)), centralWidget()->size());
}

// Delivers each pending resize event now, for the content and every descendant, so code that reads
// sizes does not wait for the widgets to be shown.
void DisplayWindow::SettleLayout() {
    QWidget* content = centralWidget();
    QList<QWidget*> controls{content};
    controls += content->findChildren<QWidget*>();
    for (QWidget* control : controls) {
        if (control->testAttribute(Qt::WA_PendingResizeEvent)) {
            control->setAttribute(Qt::WA_PendingResizeEvent, false);
            QResizeEvent resized(control->size(), control->size());
            QCoreApplication::sendEvent(control, &resized);
        }
    }
}

void DisplayWindow::SetContentHeight(int height) {
    // Example: with the window 550 tall and the content 500, a target of 725 makes the window 775.
    resize(width(), this->height() - ContentHeight() + height);
}

int DisplayWindow::WindowTop(const QWidget* control) const {
    // Measured from the content area, the origin of the fixed layout's numbers.
    return control->mapTo(centralWidget(), QPoint(0, 0)).y();
}

int DisplayWindow::WindowLeft(const QWidget* control) const {
    return control->mapTo(centralWidget(), QPoint(0, 0)).x();
}

bool DisplayWindow::LockBottom(QWidget* control) const {
    return ControlLocks::LockBottom(control);
}

void DisplayWindow::SetLockBottom(QWidget* control, bool locked) {
    ControlLocks::SetLockBottom(control, locked);
}

void DisplayWindow::EnableMenuItems() {
    forward([this] { mDisplayWindowProxy->Commands().HandleEnableMenuItems(); });
}

void DisplayWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        forward([this] {
            isActiveWindow() ? mDisplayWindowProxy->Commands().HandleActivate()
                             : mDisplayWindowProxy->Commands().HandleDeactivate();
        });
    } else if (event->type() == QEvent::WindowStateChange) {
        // The old state comes from the event, the new state from the window.
        const Qt::WindowStates old = static_cast<QWindowStateChangeEvent*>(event)->oldState();
        const Qt::WindowStates now = windowState();
        forward([&] {
            // One handler per change: entering minimized is checked first, then entering
            // maximized, and leaving either state counts as a restore.
            if (now.testFlag(Qt::WindowMinimized) && !old.testFlag(Qt::WindowMinimized)) {
                mDisplayWindowProxy->HandleMinimize();
            } else if (now.testFlag(Qt::WindowMaximized) && !old.testFlag(Qt::WindowMaximized)) {
                mDisplayWindowProxy->HandleMaximize();
            } else if (old.testFlag(Qt::WindowMinimized) || old.testFlag(Qt::WindowMaximized)) {
                mDisplayWindowProxy->HandleRestore();
            }
        });
        // A window leaving maximized may now be larger than its screen allows, so a fit is queued.
        if (old.testFlag(Qt::WindowMaximized) && !now.testFlag(Qt::WindowMaximized)) {
            QueueFitIntoScreen();
        }
    }
}

void DisplayWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Spontaneous shows come from the window system; only shows requested by the program trigger
    // the fit.
    if (!event->spontaneous()) {
        QueueFitIntoScreen();
    }
}

void DisplayWindow::QueueFitIntoScreen() {
    // Queued: the window system gives a restored window its size after the state change. The 800 x 500
    // content and the menu bar are taller than a small screen at a large scale.
    QTimer::singleShot(0, this, QtBoundary::Slot([this] {
                           // This runs once the pending events are done, when the window has its
                           // final size.
                           WindowExt::FitIntoArea(this, ScreenGeometry::current().AvailableAreas());
                       }));
}

void DisplayWindow::closeEvent(QCloseEvent* event) {
    // The deactivate comes before the close; mClosed is set only afterwards, so forward still lets
    // both through.
    forward([this] {
        mDisplayWindowProxy->Commands().HandleDeactivate();
        mDisplayWindowProxy->HandleClose();
    });
    mClosed = true;
    event->accept();
}

void DisplayWindow::keyPressEvent(QKeyEvent* event) {
    // When the window is closed, answer gives false and the key goes to QMainWindow, as it does
    // when the proxy does not handle it.
    if (!answer<bool>([&] { return mDisplayWindowProxy->HandleKeyDown(event->text()); })) {
        QMainWindow::keyPressEvent(event);
    }
}

bool DisplayWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != mDataViewScroll || event->type() != QEvent::Wheel) {
        return QMainWindow::eventFilter(watched, event);
    }
    // Pixels where the device gives them, otherwise 20 pixels a notch, as over the table itself.
    const auto* wheel = static_cast<QWheelEvent*>(event);
    // Example: a notch of 120 eighths of a degree gives 20 pixels. Only the horizontal part
    // reaches the table, with its sign reversed.
    const QPoint delta = wheel->pixelDelta().isNull() ? wheel->angleDelta() / 6 : wheel->pixelDelta();
    forward([&] { mDisplayWindowProxy->Table().Wheel(-delta.x()); });
    // Returning true keeps the scroll bar from handling the wheel itself.
    return true;
}

void DisplayWindow::MapShowFirstHelp(const QString& topic) {
    WindowHelp::DoFirstHelp(topic);
}

void DisplayWindow::MapStopPlaying() {
    mPositionController->StopPlaying();
}

void DisplayWindow::MapEditStartEnd(const std::shared_ptr<SessionEntry>& entry) {
    EditStartEnd editor(entry, this);
    editor.setWindowTitle(entry->Title());
    // Modal: exec returns only when the editor closes.
    editor.exec();
}

void DisplayWindow::MapSessionTimeChanged(const std::shared_ptr<SessionEntry>& entry) {
    mDisplayWindowProxy->MenuHandleSessionTimeChange(entry);
}

void DisplayWindow::MapRescaleStripChart() {
    mStripCanvas1->Rescale();
}
