#include "prefs/PrefsWindow.h"

#include "app/App.h"
#include "app/AppProxy.h"
#include "app/FileDropTarget.h"
#include "app/MainMenuBar.h"
#include "app/Menus.h"
#include "app/PrefsStore.h"
#include "core/widgets/LayoutCanvas.h"
#include "core/widgets/LayoutInfo.h"
#include "platform/Prompter.h"
#include "platform/QtBoundary.h"
#include "prefs/ApplicationPrefsPane.h"
#include "prefs/PrefsTabWidget.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLayout>
#include <QPushButton>

#include <stdexcept>

namespace {

// The design: the content area lies at this offset inside the tab panel.
constexpr QPoint kContentInTabPanel{17, 35};
// The least room between the tab bar and the content, for styles whose tab bars are taller than designed.
constexpr int kMinContentTopInPage = 6;

const QString kApplicationHelpTopic = QStringLiteral("app_prefs_nmea");

QWidget* widgetOf(SubprefsPrefsPanel& panel) {
    auto* widget = dynamic_cast<QWidget*>(&panel);
    if (!widget) {
        throw std::invalid_argument("A preferences pane must be a widget");
    }
    return widget;
}

} // namespace

PrefsWindow::Services PrefsWindow::ProgramServices() {
    AppProxy* proxy = AppProxy::instance();
    if (!proxy) {
        throw std::logic_error("The preferences window needs the application controller");
    }
    Services services;
    services.prefs = &proxy->Prefs();
    services.panels = [proxy] { return proxy->GetPrefsPanels(); };
    services.showHelp = [proxy](const QString& topic) { proxy->ShowHelpAt(topic); };
    services.firstHelp = [proxy](const QString& topic) { proxy->DoFirstHelp(topic); };
    for (const FileType& type : proxy->GetFileTypes(true)) {
        services.fileTypeNames.append(type.Name);
    }
    Menus& menus = Menus::Shared();
    services.readDataNames = {menus.mReadDataGTechPro->Text(), menus.mReadDataNMEA->Text()};
    services.menus = &menus;
    services.menuBar = &MainMenuBar::Shared();
    return services;
}

PrefsWindow::PrefsWindow(Services services) : mServices(std::move(services)) {
    if (!mServices.prefs) {
        throw std::invalid_argument("The preferences window needs the preferences");
    }
    setWindowTitle(QStringLiteral("Preferences"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    setProperty(App::kAsksBeforeQuit, true);
    if (mServices.menuBar) {
        mServices.menuBar->AttachTo(menuBar());
    }
    FileDropTarget::Install(*this);
    createFrame();
    std::vector<std::unique_ptr<SubprefsPrefsPanel>> panels;
    if (mServices.panels) {
        panels = mServices.panels();
    }
    layOutContent(panels);
    mContentArea->InitPanel(*mServices.prefs->GetPrefsFor(GetPrefsKey(), true));
    for (std::unique_ptr<SubprefsPrefsPanel>& panel : panels) {
        addPanel(std::move(panel));
    }
    mFrame->setFixedSize(mFrame->size());
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    connectHandlers();
    RevertPrefs();
    mServices.prefs->PrefsChangeHandlerAdd(this);
}

void PrefsWindow::connectHandlers() {
    connect(mPrefsTabPanel, &QTabWidget::currentChanged, this,
            QtBoundary::Slot([this](int index) { PrefsTabPanel_Change(index); }));
    // Queued: the validation message must not run its event loop inside the button's click.
    connect(mSaveButton, &QPushButton::clicked, this, QtBoundary::Slot([this] { SaveButton_Action(); }),
            Qt::QueuedConnection);
    connect(mRevertButton, &QPushButton::clicked, this, QtBoundary::Slot([this] { RevertButton_Action(); }));
}

PrefsWindow::~PrefsWindow() {
    mServices.prefs->PrefsChangeHandlerRemove(this);
    removeMenuHandlers();
    delete mWindowMenuItem.data();
}

void PrefsWindow::createFrame() {
    mFrame = new QWidget(this);
    mFrame->resize(556, 494);
    setCentralWidget(mFrame);
    mTabPanelEnclLayout = new LayoutCanvas(mFrame);
    mTabPanelEnclLayout->setObjectName(QStringLiteral("TabPanelEnclLayout"));
    // Tall enough to hold the whole tab panel, whose bottom edge would be cut off otherwise.
    mTabPanelEnclLayout->setGeometry(16, 0, 524, 435);
    mPrefsTabPanel = new PrefsTabWidget(mTabPanelEnclLayout);
    mPrefsTabPanel->setObjectName(QStringLiteral("PrefsTabPanel"));
    mPrefsTabPanel->setGeometry(4, 14, 516, 421);
    auto* page = new QWidget;
    mPrefsTabPanel->addTab(page, QStringLiteral("Application"));
    mContentArea = new ApplicationPrefsPane(page, mServices.fileTypeNames, mServices.readDataNames);
    mContentArea->changed = [this] { Changed(nullptr); };
    mContentArea->move(contentGeometryInPage().topLeft());

    mButtonLayout = new LayoutCanvas(mFrame);
    mButtonLayout->setObjectName(QStringLiteral("ButtonLayout"));
    mButtonLayout->setGeometry(360, 450, 180, 28);
    mRevertButton = new QPushButton(QStringLiteral("Revert"), mButtonLayout);
    mSaveButton = new QPushButton(QStringLiteral("Save"), mButtonLayout);
    const int buttonHeight = std::min(mButtonLayout->height(), mSaveButton->sizeHint().height());
    const int buttonTop = (mButtonLayout->height() - buttonHeight) / 2;
    mRevertButton->setGeometry(4, buttonTop, 80, buttonHeight);
    mSaveButton->setGeometry(96, buttonTop, 80, buttonHeight);
    for (QPushButton* button : {mRevertButton, mSaveButton}) {
        button->setAutoDefault(false);
        button->setEnabled(false);
    }
}

QRect PrefsWindow::contentGeometryInPage() const {
    const QRect page = mPrefsTabPanel->PageRect();
    const QPoint topLeft(kContentInTabPanel.x() - page.left(),
                         std::max(kContentInTabPanel.y() - page.top(), kMinContentTopInPage));
    return {topLeft, mContentArea->size()};
}

// Collapses the hidden ffmpeg group and makes the content area as tall as the tallest pane needs; the tab
// panel, its enclosure and the window follow, and the buttons move with the window's bottom.
void PrefsWindow::layOutContent(const std::vector<std::unique_ptr<SubprefsPrefsPanel>>& panels) {
    auto content = std::make_shared<LayoutInfo>(mContentArea);
    for (QWidget* group : mContentArea->ShownGroups()) {
        content->AppendLayout(std::make_shared<LayoutInfo>(group));
    }
    QWidget* ffmpeg = mContentArea->FFMPegBox();
    ffmpeg->hide();
    content->AppendLayout(std::make_shared<LayoutInfo>(ffmpeg, -ffmpeg->height()));
    auto tab = std::make_shared<LayoutInfo>(mPrefsTabPanel);
    tab->AppendLayout(content);
    auto enclosure = std::make_shared<LayoutInfo>(mTabPanelEnclLayout);
    enclosure->AppendLayout(tab);
    LayoutInfo root;
    root.AppendLayout(enclosure);
    root.AppendLayout(std::make_shared<LayoutInfo>(mButtonLayout));

    // The panes are measured before the pass, so the content area grows to the tallest at once.
    int minimumHeight = mContentArea->height() - ffmpeg->height();
    for (const std::unique_ptr<SubprefsPrefsPanel>& panel : panels) {
        minimumHeight = std::max(minimumHeight, widgetOf(*panel)->height());
    }
    content->SetLayoutMinimumHeight(minimumHeight);
    root.AdjustWindowToNewLayout(mFrame);
}

// A pane wider than the content area widens the window; a narrower one is stretched to the content area.
// The pane then takes the content area's rectangle on a new last tab.
void PrefsWindow::addPanel(std::unique_ptr<SubprefsPrefsPanel> panel) {
    QWidget* widget = widgetOf(*panel);
    mPrefsPanelChanged.push_back(false);
    grow(std::max(widget->width() - mContentArea->width(), 0),
         std::max(widget->height() - mContentArea->height(), 0));
    auto* page = new QWidget;
    mPrefsTabPanel->addTab(page, panel->GetPanelTitle());
    widget->setParent(page);
    widget->setGeometry(contentGeometryInPage());
    widget->show();
    mPrefsPanels.push_back(std::move(panel));
}

// The window grows by dw and dh: the tab panel, its enclosure, the content area and the panes on the other
// tabs follow its right and bottom edges, and the buttons stay at its bottom right.
void PrefsWindow::grow(int dw, int dh) {
    if (dw == 0 && dh == 0) {
        return;
    }
    std::vector<QWidget*> following{mFrame, mTabPanelEnclLayout, mPrefsTabPanel, mContentArea};
    for (const std::unique_ptr<SubprefsPrefsPanel>& panel : mPrefsPanels) {
        following.push_back(widgetOf(*panel));
    }
    for (QWidget* widget : following) {
        widget->resize(widget->width() + dw, widget->height() + dh);
    }
    mButtonLayout->move(mButtonLayout->x() + dw, mButtonLayout->y() + dh);
}

QString PrefsWindow::GetPrefsKey() {
    return PrefsStore::kApplicationSection;
}

void PrefsWindow::PrefsStateChanged(QObject*) {}

void PrefsWindow::SelectPanel(const QString& key) {
    if (key == GetPrefsKey()) {
        mPrefsTabPanel->setCurrentIndex(0);
        return;
    }
    for (size_t i = 0; i < mPrefsPanels.size(); ++i) {
        if (mPrefsPanels[i]->GetPrefsKey() == key) {
            mPrefsTabPanel->setCurrentIndex(int(i) + 1);
            return;
        }
    }
}

void PrefsWindow::Changed(SubprefsPrefsPanel* panel) {
    if (!panel) {
        mPrefsChanged = true;
    } else {
        for (size_t i = 0; i < mPrefsPanels.size(); ++i) {
            if (mPrefsPanels[i].get() == panel) {
                mPrefsPanelChanged[i] = true;
                break;
            }
        }
    }
    mSaveButton->setEnabled(true);
    mRevertButton->setEnabled(true);
}

// Loads every tab from the stored sections (an absent section is created empty, so its pane shows its
// defaults). The changes that loading itself reports are cleared afterwards.
void PrefsWindow::RevertPrefs() {
    PrefsStore& prefs = *mServices.prefs;
    mContentArea->InitPanel(*prefs.GetPrefsFor(GetPrefsKey(), true));
    for (const std::unique_ptr<SubprefsPrefsPanel>& panel : mPrefsPanels) {
        panel->InitPanel(prefs.GetPrefsFor(panel->GetPrefsKey(), true), *this);
    }
    std::fill(mPrefsPanelChanged.begin(), mPrefsPanelChanged.end(), false);
    mPrefsChanged = false;
    mRevertButton->setEnabled(false);
    mSaveButton->setEnabled(false);
}

// All or nothing: every edited device pane is validated before any section is stored; the first invalid
// one in tab order is shown with its explanation and nothing changes. Then the device sections are stored
// in tab order, the application section last, and only then is the change announced.
void PrefsWindow::SavePreferences() {
    for (size_t i = 0; i < mPrefsPanels.size(); ++i) {
        SubprefsPrefsPanel& panel = *mPrefsPanels[i];
        if (mPrefsPanelChanged[i] && !panel.IsValid()) {
            mPrefsTabPanel->setCurrentIndex(int(i) + 1);
            PromptQuestion question;
            question.icon = PromptIcon::Caution;
            question.message =
                QStringLiteral("There are problems with entered values in this panel. Please fix them.");
            question.explanation = panel.ValidationFailureMsg();
            Prompter::current().ask(question);
            return;
        }
    }
    PrefsStore& prefs = *mServices.prefs;
    for (size_t i = 0; i < mPrefsPanels.size(); ++i) {
        if (mPrefsPanelChanged[i]) {
            const QString key = mPrefsPanels[i]->GetPrefsKey();
            prefs.SetPrefsFor(key, mPrefsPanels[i]->SavePanel(prefs.GetPrefsFor(key, true)));
        }
    }
    if (mPrefsChanged) {
        prefs.SetPrefsFor(GetPrefsKey(), mContentArea->SavePanel(*prefs.GetPrefsFor(GetPrefsKey(), true)));
    }
    mRevertButton->setEnabled(false);
    mSaveButton->setEnabled(false);
    prefs.PrefsChangeHandlerNotify(this);
}

// The control being edited gives up the focus first, so what it holds reaches the values that are read.
void PrefsWindow::withFocusKept(const std::function<void()>& work) {
    QPointer<QWidget> focused = focusWidget();
    if (focused) {
        focused->clearFocus();
    }
    work();
    if (focused) {
        focused->setFocus();
    }
}

void PrefsWindow::SaveButton_Action() {
    withFocusKept([this] {
        SavePreferences();
        // A save stopped by validation keeps the edits on screen for the user to correct.
        if (!mRevertButton->isEnabled()) {
            RevertPrefs();
        }
    });
}

void PrefsWindow::RevertButton_Action() {
    withFocusKept([this] { RevertPrefs(); });
}

// The help window decides whether the topic was shown before, and records it only once it has shown it.
void PrefsWindow::doFirstHelp(const QString& topic) {
    if (mServices.firstHelp) {
        mServices.firstHelp(topic);
    }
}

void PrefsWindow::PrefsTabPanel_Change(int index) {
    if (index == 0) {
        doFirstHelp(kApplicationHelpTopic);
        return;
    }
    SubprefsPrefsPanel& panel = *mPrefsPanels.at(size_t(index) - 1);
    if (panel.HasHelp() && !panel.GetHelpFileName().isEmpty()) {
        doFirstHelp(panel.GetHelpFileName());
    }
}

bool PrefsWindow::MenuHandleHelpVelmoraHelp() {
    if (!mServices.showHelp) {
        return true;
    }
    const int index = mPrefsTabPanel->currentIndex();
    if (index == 0) {
        mServices.showHelp(QString());
    } else if (SubprefsPrefsPanel& panel = *mPrefsPanels.at(size_t(index) - 1); panel.HasHelp()) {
        mServices.showHelp(panel.GetHelpFileName());
    }
    return true;
}

bool PrefsWindow::MenuHandleFileCloseItem() {
    // Queued: the close question must not run its event loop inside the menu's action.
    QMetaObject::invokeMethod(
        this, [this] { QtBoundary::Run([this] { close(); }); }, Qt::QueuedConnection);
    return true;
}

bool PrefsWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        QtBoundary::Run([this] { Event_Activate(); });
    } else if (event->type() == QEvent::WindowDeactivate) {
        QtBoundary::Run([this] { Event_Deactivate(); });
    }
    return QMainWindow::event(event);
}

void PrefsWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!mOpened) {
        mOpened = true;
        QtBoundary::Run([this] { Event_Open(); });
    }
}

void PrefsWindow::closeEvent(QCloseEvent* event) {
    bool keepOpen = true;
    QtBoundary::Run([&] { keepOpen = Event_CancelClose(); });
    if (keepOpen) {
        event->ignore();
        return;
    }
    event->accept();
    QtBoundary::Run([this] { Event_Close(); });
}

void PrefsWindow::Event_Open() {
    if (mServices.menus && mServices.menus->mWindowsMenu) {
        mWindowMenuItem = new WindowMenuItem;
        mWindowMenuItem->windowToSelect = this;
        mServices.menus->mWindowsMenu->Append(mWindowMenuItem);
    }
    doFirstHelp(kApplicationHelpTopic);
}

void PrefsWindow::Event_Activate() {
    if (mWindowMenuItem) {
        mWindowMenuItem->SetChecked(true);
    }
    if (mServices.menus && mServices.menus->mFileCloseItem) {
        mServices.menus->mFileCloseItem->SetItemHandlers(
            DynMenuItem::SelectItem1(this, &PrefsWindow::MenuHandleFileCloseItem));
        mServices.menus->mHelpVelmoraHelp->SetItemHandlers(
            DynMenuItem::SelectItem1(this, &PrefsWindow::MenuHandleHelpVelmoraHelp));
    }
}

void PrefsWindow::removeMenuHandlers() {
    if (mServices.menus && mServices.menus->mFileCloseItem) {
        mServices.menus->mFileCloseItem->ClearItemHandlers(
            DynMenuItem::SelectItem1(this, &PrefsWindow::MenuHandleFileCloseItem));
        mServices.menus->mHelpVelmoraHelp->ClearItemHandlers(
            DynMenuItem::SelectItem1(this, &PrefsWindow::MenuHandleHelpVelmoraHelp));
    }
}

void PrefsWindow::Event_Deactivate() {
    removeMenuHandlers();
    if (mWindowMenuItem) {
        mWindowMenuItem->SetChecked(false);
    }
}

// True keeps the window open: the user cancelled, or saving the edits failed validation.
bool PrefsWindow::Event_CancelClose() {
    if (mRevertButton->isEnabled()) {
        const PromptQuestion question = PromptQuestion::YesNoCancel(
            QStringLiteral("Save Preferences"),
            QStringLiteral("The current preferences are not saved, do you want to save them?"));
        switch (Prompter::current().ask(question)) {
        case PromptChoice::Action:
            SavePreferences();
            break;
        case PromptChoice::Alternate:
            mRevertButton->setEnabled(false);
            break;
        case PromptChoice::Cancel:
            break;
        }
    }
    return mRevertButton->isEnabled();
}

void PrefsWindow::Event_Close() {
    removeMenuHandlers();
    if (mWindowMenuItem) {
        mWindowMenuItem->SetChecked(false);
        if (mServices.menus && mServices.menus->mWindowsMenu) {
            mServices.menus->mWindowsMenu->Remove(mWindowMenuItem);
        }
        delete mWindowMenuItem.data();
    }
}
