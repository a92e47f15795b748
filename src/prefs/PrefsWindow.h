#pragma once

#include "app/WindowMenuItem.h"
#include "data/PrefsChangeHandler.h"
#include "data/SubprefsPrefsPanel.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class ApplicationPrefsPane;
class LayoutCanvas;
class MainMenuBar;
class Menus;
class PrefsStore;
class PrefsTabWidget;
class QPushButton;

// The preferences dialog: a fixed-size window with a tab panel whose first tab edits the "Application"
// section and whose further tabs hold the device panes, one section each. Edits are tracked per tab; Save
// validates every edited device pane before anything is stored (all or nothing), stores each edited device
// section and then the application section, and then tells every registered PrefsChangeHandler. The
// window keeps no copy of any section: it loads them afresh from the store whenever it reverts or saves.
//
// Several windows may be open at once; each has its own panes and flags. Closing a window with unsaved
// edits asks whether to save them, also when the program quits.
class PrefsWindow : public QMainWindow, public PrefsChangeHandler {
    Q_OBJECT
public:
    // What the window works with.
    struct Services {
        PrefsStore* prefs = nullptr; // required
        // New device panes in tab order; each is also a widget.
        std::function<std::vector<std::unique_ptr<SubprefsPrefsPanel>>()> panels;
        // The help window at a topic; null: no help is shown.
        std::function<void(const QString& topic)> showHelp;
        // First-time help of a topic (the help window keeps which topics were shown); null: none.
        std::function<void(const QString& topic)> firstHelp;
        // The entries of the two pop-ups of the application tab: the file type names in dialog order and
        // the texts of the Read Data items.
        QStringList fileTypeNames;
        QStringList readDataNames;
        // The shared menus the window serves while it is active; null for none.
        Menus* menus = nullptr;
        MainMenuBar* menuBar = nullptr;
    };
    // The program's preferences, panes, help window and menus.
    static Services ProgramServices();

    explicit PrefsWindow(Services services);
    ~PrefsWindow() override;

    // Selects the tab of the section named key ("Application" for the first); another key changes nothing.
    void SelectPanel(const QString& key);
    // Records an edit of a device pane, or of the application tab when panel is null.
    void Changed(SubprefsPrefsPanel* panel);
    // The key of the application section.
    static QString GetPrefsKey();
    // The window ignores preference broadcasts, its own included.
    void PrefsStateChanged(QObject* sender) override;

    // The frame's controls, named as in the design; the frame holds them in design coordinates.
    QWidget* Frame() const { return mFrame; }
    LayoutCanvas* TabPanelEnclLayout() const { return mTabPanelEnclLayout; }
    PrefsTabWidget* PrefsTabPanel() const { return mPrefsTabPanel; }
    ApplicationPrefsPane* ContentArea() const { return mContentArea; }
    LayoutCanvas* ButtonLayout() const { return mButtonLayout; }
    QPushButton* SaveButton() const { return mSaveButton; }
    QPushButton* RevertButton() const { return mRevertButton; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createFrame();
    void connectHandlers();
    void layOutContent(const std::vector<std::unique_ptr<SubprefsPrefsPanel>>& panels);
    void addPanel(std::unique_ptr<SubprefsPrefsPanel> panel);
    void grow(int dw, int dh);
    QRect contentGeometryInPage() const;

    void RevertPrefs();
    void SavePreferences();
    bool MenuHandleFileCloseItem();
    bool MenuHandleHelpVelmoraHelp();
    void doFirstHelp(const QString& topic);

    void Event_Open();
    void Event_Activate();
    void Event_Deactivate();
    bool Event_CancelClose();
    void Event_Close();
    void removeMenuHandlers();
    void PrefsTabPanel_Change(int index);
    void SaveButton_Action();
    void RevertButton_Action();
    void withFocusKept(const std::function<void()>& work);

    Services mServices;
    bool mPrefsChanged = false;
    std::vector<bool> mPrefsPanelChanged;
    std::vector<std::unique_ptr<SubprefsPrefsPanel>> mPrefsPanels;
    QPointer<WindowMenuItem> mWindowMenuItem;
    bool mOpened = false;

    QWidget* mFrame = nullptr;
    LayoutCanvas* mTabPanelEnclLayout = nullptr;
    PrefsTabWidget* mPrefsTabPanel = nullptr;
    ApplicationPrefsPane* mContentArea = nullptr;
    LayoutCanvas* mButtonLayout = nullptr;
    QPushButton* mRevertButton = nullptr;
    QPushButton* mSaveButton = nullptr;
};
