#include "help/widgets/HelpWindow.h"

#include "app/App.h"
#include "app/AppProxy.h"
#include "app/BundleResources.h"
#include "app/FileDropTarget.h"
#include "app/MainMenuBar.h"
#include "app/Menus.h"
#include "core/PrefsSource.h"
#include "help/HelpContent.h"
#include "help/widgets/TopicDocument.h"
#include "platform/Prompter.h"
#include "platform/QtBoundary.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

namespace {

const QString kFirstHelpSection = QStringLiteral("FirstHelp");
const QString kKey = QStringLiteral("key");
// The topic list is at least this wide, wider when a title needs it.
constexpr int kTopicListWidth = 166;
constexpr int kTopicListMaxWidth = 280;
constexpr int kFrameKnownMs = 150;
constexpr QSize kContentSize(616, 397);
constexpr QSize kMinimumContentSize(616, 400);
constexpr QSize kMaximumContentSize(616, 32000);

std::optional<HelpWindow::Services>& installedServices() {
    static std::optional<HelpWindow::Services> services;
    return services;
}

QPointer<HelpWindow>& sharedWindow() {
    static QPointer<HelpWindow> window;
    return window;
}

// Keys compare as the program's texts always do, without regard to letter case.
bool sameKey(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isListed(const DictionaryPtr& topic, const QStringList& visible) {
    if (!topic->HasKey(kKey)) {
        return true;
    }
    const QString key = topic->Value(kKey).toString();
    return key.isEmpty() || visible.contains(key, Qt::CaseInsensitive);
}

} // namespace

HelpWindow::Services HelpWindow::ProgramServices() {
    Services services;
    services.archive = [] { return BundleResources::Shared().VelmoraHelp(); };
    services.visibleTopics = [] {
        AppProxy* proxy = AppProxy::instance();
        return proxy ? proxy->GetVisibleHelpTopics() : QStringList();
    };
    services.quit = [] {
        if (App* app = App::Get()) {
            app->Quit();
        }
    };
    if (qobject_cast<App*>(QCoreApplication::instance())) {
        services.menus = &Menus::Shared();
        services.menuBar = &MainMenuBar::Shared();
    }
    return services;
}

void HelpWindow::UseServices(std::optional<Services> services) {
    installedServices() = std::move(services);
}

HelpWindow* HelpWindow::Instance() {
    QPointer<HelpWindow>& window = sharedWindow();
    if (!window) {
        window = new HelpWindow(installedServices() ? *installedServices() : ProgramServices());
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    return window;
}

HelpWindow* HelpWindow::Existing() {
    return sharedWindow();
}

void HelpWindow::ShowAtFront(const QString& key) {
    HelpWindow* window = Instance();
    window->ShowAt(key);
    window->raise();
    window->activateWindow();
}

void HelpWindow::DoFirstHelp(const QString& key) {
    const DictionaryPtr shown = PrefsSource::instance().GetPrefsFor(kFirstHelpSection);
    if (shown->HasKey(key)) {
        return;
    }
    HelpWindow* window = Instance();
    window->ShowAt(key);
    window->RecordShown(shown, key);
}

bool HelpWindow::DoFirstHelpReturnShown(const QString& key) {
    const DictionaryPtr shown = PrefsSource::instance().GetPrefsFor(kFirstHelpSection);
    if (shown->HasKey(key)) {
        return false;
    }
    HelpWindow* window = Instance();
    window->hide();
    window->LoadAt(key);
    window->show();
    window->comeForward(true);
    window->RecordShown(shown, key);
    return true;
}

// Only a topic really shown counts: with the archive missing the window says so instead, and the user still
// gets the first-time help once the archive is installed.
void HelpWindow::RecordShown(const DictionaryPtr& shown, const QString& key) const {
    if (mHelpAvailable) {
        shown->SetValue(key, true);
    }
}

QString HelpWindow::NotAvailableText() {
    return QStringLiteral("Help is not available: the help file \"Velmora Help.hxz\" beside the program is "
                          "missing or damaged.");
}

HelpWindow::HelpWindow(Services services) : mServices(std::move(services)) {
    setWindowTitle(QStringLiteral("Velmora Help"));
    // A floating window: a tool window of the whole program (not of one window), which comes back above the
    // program's other windows (ProgramWindowActivated) but not above other programs' ones. It shows without
    // taking the keyboard from the window the user works in.
    setWindowFlags(Qt::Tool | Qt::WindowMinMaxButtonsHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    if (const BundleResources::Picture icon = BundleResources::Shared().Icon()) {
        setWindowIcon(QIcon(QPixmap::fromImage(*icon)));
    }
    if (mServices.menuBar) {
        mServices.menuBar->AttachTo(menuBar());
    }
    FileDropTarget::Install(*this);
    buildControls();
    loadTopics();
    mFrameTimer = new QTimer(this);
    mFrameTimer->setSingleShot(true);
    mFrameTimer->setInterval(kFrameKnownMs);
    connect(mFrameTimer, &QTimer::timeout, this, QtBoundary::Slot([this] { FrameTimer_Action(); }));
    connect(qApp, &QGuiApplication::focusWindowChanged, this,
            QtBoundary::Slot([this](QWindow* window) { ProgramWindowActivated(window); }));
}

HelpWindow::~HelpWindow() {
    removeMenuHandlers();
    leaveWindowsMenu();
}

void HelpWindow::buildControls() {
    auto* content = new QWidget(this);
    content->setMinimumSize(kMinimumContentSize);
    content->setMaximumSize(kMaximumContentSize);
    setCentralWidget(content);
    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    mTopicList = new QTreeWidget(content);
    mTopicList->setObjectName(QStringLiteral("TopicList"));
    mTopicList->setColumnCount(1);
    mTopicList->setHeaderLabels({QStringLiteral("Help Topics")});
    mTopicList->header()->setSectionsClickable(false);
    mTopicList->setSortingEnabled(false);
    mTopicList->setRootIsDecorated(false);
    mTopicList->setSelectionMode(QAbstractItemView::SingleSelection);
    mTopicList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mTopicList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mTopicList->setFixedWidth(kTopicListWidth);
    layout->addWidget(mTopicList);

    mHelpView = new QTextEdit(content);
    mHelpView->setObjectName(QStringLiteral("HelpView"));
    mHelpView->setReadOnly(true);
    mHelpView->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    mHelpView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette palette = mHelpView->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    mHelpView->setPalette(palette);
    mHelpView->document()->setDocumentMargin(10);
    layout->addWidget(mHelpView, 1);
    setTabOrder(mTopicList, mHelpView);

    connect(mTopicList, &QTreeWidget::itemSelectionChanged, this,
            QtBoundary::Slot([this] { TopicList_Change(); }));
    content->resize(kContentSize);
    resize(sizeHint().width(),
           kContentSize.height() + (menuWidget() ? menuWidget()->sizeHint().height() : 0));
}

// The archive is read afresh for each new window; whatever is wrong with it stays inside the window.
void HelpWindow::loadTopics() {
    mTopicList->clear();
    mTopics.clear();
    HelpArchive archive;
    try {
        archive = HelpContent::Read(mServices.archive ? mServices.archive() : QByteArray(), true);
        mHelpAvailable = true;
    } catch (const std::exception& error) {
        qWarning("The help archive cannot be read: %s", error.what());
        mHelpAvailable = false;
    }
    if (archive.needsUpdate) {
        // After the window is made: the message's event loop must not run inside whoever asked for help.
        QMetaObject::invokeMethod(qApp, QtBoundary::Slot([quit = mServices.quit] {
                                      Prompter::current().message(
                                          QStringLiteral("This help content object needs to be updated!"));
                                      if (quit) {
                                          quit();
                                      }
                                  }),
                                  Qt::QueuedConnection);
    }
    const QStringList visible = mServices.visibleTopics ? mServices.visibleTopics() : QStringList();
    for (const DictionaryPtr& topic : archive.topics) {
        if (isListed(topic, visible)) {
            new QTreeWidgetItem(mTopicList, {topic->Lookup(QStringLiteral("title")).toString()});
            mTopics.push_back(topic);
        }
    }
    fitTopicListWidth();
    if (mTopicList->topLevelItemCount() > 0) {
        mTopicList->setCurrentItem(mTopicList->topLevelItem(0));
    } else {
        TopicList_Change();
    }
}

// Titles are never cut: the list (and with it the window) widens to the longest title; the text view keeps
// its width.
void HelpWindow::fitTopicListWidth() {
    int widest = 0;
    for (int row = 0; row < mTopicList->topLevelItemCount(); ++row) {
        widest = std::max(
            widest, mTopicList->fontMetrics().horizontalAdvance(mTopicList->topLevelItem(row)->text(0)));
    }
    const int scrollBar = mTopicList->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int list = std::clamp(widest + scrollBar + 4 * mTopicList->frameWidth() + 12, kTopicListWidth,
                                kTopicListMaxWidth);
    mTopicList->setFixedWidth(list);
    const int width = kContentSize.width() + list - kTopicListWidth;
    centralWidget()->setMinimumWidth(width);
    centralWidget()->setMaximumWidth(width);
    resize(width, height());
}

DictionaryPtr HelpWindow::TopicAt(int row) const {
    return row >= 0 && size_t(row) < mTopics.size() ? mTopics[size_t(row)] : nullptr;
}

void HelpWindow::TopicList_Change() {
    mHelpView->clear();
    if (!mHelpAvailable) {
        mHelpView->setPlainText(NotAvailableText());
        return;
    }
    const QList<QTreeWidgetItem*> selected = mTopicList->selectedItems();
    if (!selected.isEmpty()) {
        showTopic(TopicAt(mTopicList->indexOfTopLevelItem(selected.first())));
    }
    // The cursor at the start, so that laying the hidden view out later does not scroll to the text's end.
    mHelpView->moveCursor(QTextCursor::Start);
    mHelpView->verticalScrollBar()->setValue(0);
}

void HelpWindow::showTopic(const DictionaryPtr& topic) {
    if (!topic) {
        return;
    }
    if (topic->HasKey(QStringLiteral("content"))) {
        TopicDocument::EntryToTextArea(topic->Value(QStringLiteral("content")).toString(), *mHelpView);
    } else {
        mHelpView->setPlainText(QStringLiteral("No help content for this topic."));
    }
    TopicDocument::UsePreferredFont(*mHelpView->document(), TopicDocument::PreferredFonts());
}

// From the bottom up, so of two topics with one key the lower row wins.
void HelpWindow::selectKey(const QString& key) {
    for (int row = int(mTopics.size()) - 1; row >= 0; --row) {
        const DictionaryPtr& topic = mTopics[size_t(row)];
        if (topic->HasKey(kKey) && sameKey(topic->Value(kKey).toString(), key)) {
            mTopicList->setCurrentItem(mTopicList->topLevelItem(row));
            return;
        }
    }
}

// The frame's top edge on the top of the screen's free area and its right edge on that area's right.
void HelpWindow::placeIfHidden() {
    if (!isVisible()) {
        placeAtTopRight();
    }
}

void HelpWindow::placeAtTopRight() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    const QRect available = screen->availableGeometry();
    const int frameWidth = frameGeometry().width();
    move(available.x() + available.width() - frameWidth, available.y());
}

void HelpWindow::LoadAt(const QString& key) {
    selectKey(key);
    placeIfHidden();
}

void HelpWindow::ShowAt(const QString& key) {
    selectKey(key);
    const bool hidden = !isVisible();
    if (hidden) {
        placeAtTopRight();
        show();
    } else if (isMinimized()) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
    }
    comeForward(hidden);
}

// The modal window on the screen as help is asked for, which is the one that asked. One that asks as it opens
// is visible but not yet modal for Qt.
QWidget* HelpWindow::modalWindowOnScreen() {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->isModal()) {
            return window;
        }
    }
    return nullptr;
}

// The window system tells the frame's size only after the window is shown: it is placed again then, so its
// title bar and right edge are on the screen. A window that asked while it was opening (a session window, a
// modal one) comes to the front later, and the help floats back above it then.
void HelpWindow::comeForward(bool place) {
    if (place) {
        placeAtTopRight();
        mPlaceOnceFramed = true;
    }
    mAskedFrom = modalWindowOnScreen();
    mAskerActivated = false;
    mFrameTimer->start();
}

void HelpWindow::FrameTimer_Action() {
    if (std::exchange(mPlaceOnceFramed, false)) {
        placeAtTopRight();
    }
    floatAbove();
}

// The window managers of Linux keep a tool window above its program's windows only in part (openbox not at
// all), so the window comes back above each window of the program that comes to the front; not above menus.
// A modal window that asked has the help above it as it opens; later the user may bring it forward.
void HelpWindow::ProgramWindowActivated(const QWindow* window) {
    if (!window || window == windowHandle() ||
        (window->type() != Qt::Window && window->type() != Qt::Dialog)) {
        return;
    }
    const bool asker = mAskedFrom && window == mAskedFrom->windowHandle();
    if (!asker || !std::exchange(mAskerActivated, true)) {
        floatAbove();
    }
}

// Above the program's windows and the modal window that asked for the help, never above a modal window that
// opened since (a question the user must answer first), and never moved.
void HelpWindow::floatAbove() {
    QWidget* modal = QApplication::activeModalWidget();
    if (isVisible() && !isMinimized() && (!modal || modal == mAskedFrom)) {
        raise();
    }
}

bool HelpWindow::MenuHandleFileCloseItem() {
    removeMenuHandlers();
    leaveWindowsMenu();
    hide();
    return true;
}

bool HelpWindow::MenuHandleHelpVelmoraHelp() {
    show();
    raise();
    activateWindow();
    return true;
}

bool HelpWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        QtBoundary::Run([this] { Event_Activate(); });
    } else if (event->type() == QEvent::WindowDeactivate) {
        QtBoundary::Run([this] { Event_Deactivate(); });
    }
    return QMainWindow::event(event);
}

// The Windows menu lists the window whenever it is shown, also after File > Close Window hid it.
void HelpWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    QtBoundary::Run([this] {
        if (!mWindowMenuItem && mServices.menus && mServices.menus->mWindowsMenu) {
            mWindowMenuItem = new WindowMenuItem;
            mWindowMenuItem->windowToSelect = this;
            mServices.menus->mWindowsMenu->Append(mWindowMenuItem);
        }
    });
}

void HelpWindow::closeEvent(QCloseEvent* event) {
    QtBoundary::Run([this] {
        removeMenuHandlers();
        leaveWindowsMenu();
    });
    QMainWindow::closeEvent(event);
}

void HelpWindow::Event_Activate() {
    if (mWindowMenuItem) {
        mWindowMenuItem->SetChecked(true);
    }
    if (mServices.menus && mServices.menus->mFileCloseItem) {
        mServices.menus->mFileCloseItem->SetItemHandlers(
            DynMenuItem::SelectItem1(this, &HelpWindow::MenuHandleFileCloseItem));
        mServices.menus->mHelpVelmoraHelp->SetItemHandlers(
            DynMenuItem::SelectItem1(this, &HelpWindow::MenuHandleHelpVelmoraHelp));
    }
}

void HelpWindow::Event_Deactivate() {
    removeMenuHandlers();
    if (mWindowMenuItem) {
        mWindowMenuItem->SetChecked(false);
    }
}

void HelpWindow::removeMenuHandlers() {
    if (mServices.menus && mServices.menus->mFileCloseItem) {
        mServices.menus->mFileCloseItem->ClearItemHandlers(
            DynMenuItem::SelectItem1(this, &HelpWindow::MenuHandleFileCloseItem));
        mServices.menus->mHelpVelmoraHelp->ClearItemHandlers(
            DynMenuItem::SelectItem1(this, &HelpWindow::MenuHandleHelpVelmoraHelp));
    }
}

void HelpWindow::leaveWindowsMenu() {
    if (mWindowMenuItem) {
        mWindowMenuItem->SetChecked(false);
        if (mServices.menus && mServices.menus->mWindowsMenu) {
            mServices.menus->mWindowsMenu->Remove(mWindowMenuItem);
        }
        delete mWindowMenuItem.data();
    }
}
