#pragma once

#include "app/WindowMenuItem.h"
#include "platform/Dictionary.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class MainMenuBar;
class Menus;
class QTextEdit;
class QTimer;
class QWindow;
class QTreeWidget;

// The program's one help window ("Velmora Help"): the help topics on the left, the chosen topic's styled
// text on the right, read from the help archive beside the program. Features open it at a topic by its key
// (ShowAt), or only the first time the key is ever asked for (DoFirstHelp); the keys already shown are kept
// in the preferences section "FirstHelp".
//
// A missing or damaged archive never reaches the callers: the window then lists no topics and says that help
// is not available. An archive of a newer format than this program's says the program needs updating and
// quits it.
class HelpWindow : public QMainWindow {
    Q_OBJECT
public:
    // What the window works with.
    struct Services {
        // The archive's bytes (empty when there is none).
        std::function<QByteArray()> archive;
        // The topic keys the window lists; topics without a key are always listed.
        std::function<QStringList()> visibleTopics;
        // Asks the application to quit (exit code 0).
        std::function<void()> quit;
        // The shared menus the window serves while it is active; null for none.
        Menus* menus = nullptr;
        MainMenuBar* menuBar = nullptr;
    };
    // The program's archive, topic list, menus and quit.
    static Services ProgramServices();
    // The services the shared window is made with from now on; nothing for the program's own.
    static void UseServices(std::optional<Services> services);

    // The shared window: the existing one, or a new hidden one.
    static HelpWindow* Instance();
    // The shared window when one exists.
    static HelpWindow* Existing();

    // The Help menu's command: ShowAt on the shared window, which also takes the keyboard.
    static void ShowAtFront(const QString& key);

    // First-time help: shows the topic of key, unless it was shown before (in this run or an earlier one);
    // the key counts as shown once the window has shown its topic (not when it could only say that help is
    // not available).
    static void DoFirstHelp(const QString& key);
    // The same, answering whether it showed the window.
    static bool DoFirstHelpReturnShown(const QString& key);

    explicit HelpWindow(Services services);
    ~HelpWindow() override;

    // Selects the lowest listed topic whose key is key (nothing changes when none has it); a hidden window
    // is then placed at the top right of the screen and shown, a minimised one is restored, and the window
    // comes to the front: above the program's windows and the modal window that asked, not above a modal
    // window that opens after. A visible window stays where it is.
    void ShowAt(const QString& key);

    // Menu handlers while the window is active.
    bool MenuHandleFileCloseItem();
    bool MenuHandleHelpVelmoraHelp();

    // False when the archive was missing or could not be read.
    bool HelpAvailable() const { return mHelpAvailable; }
    // The topic of a list row.
    DictionaryPtr TopicAt(int row) const;
    QTreeWidget* TopicList() const { return mTopicList; }
    QTextEdit* HelpView() const { return mHelpView; }
    WindowMenuItem* WindowsMenuEntry() const { return mWindowMenuItem; }
    // Runs once the window system has framed a window just shown.
    QTimer* FrameTimer() const { return mFrameTimer; }

    static QString NotAvailableText();

protected:
    // Selects the topic and places a hidden window, without showing it.
    void LoadAt(const QString& key);

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void loadTopics();
    void selectKey(const QString& key);
    void placeIfHidden();
    void placeAtTopRight();
    static QWidget* modalWindowOnScreen();
    void comeForward(bool place);
    void FrameTimer_Action();
    void ProgramWindowActivated(const QWindow* window);
    void floatAbove();
    // Records key in the "FirstHelp" section when the window holds the help, so shows its topics.
    void RecordShown(const DictionaryPtr& shown, const QString& key) const;
    void fitTopicListWidth();
    void TopicList_Change();
    void showTopic(const DictionaryPtr& topic);
    void Event_Activate();
    void Event_Deactivate();
    void removeMenuHandlers();
    void leaveWindowsMenu();

    Services mServices;
    bool mHelpAvailable = false;
    std::vector<DictionaryPtr> mTopics; // one per row
    QPointer<WindowMenuItem> mWindowMenuItem;
    QTreeWidget* mTopicList = nullptr;
    QTextEdit* mHelpView = nullptr;
    QTimer* mFrameTimer = nullptr;
    bool mPlaceOnceFramed = false;
    QPointer<QWidget> mAskedFrom;
    bool mAskerActivated = false;
};
