/*
 * Builds the File, Windows and Help menus and the Edit menu's preferences entry into the bar it is
 * given, keeping a pointer to each item for the program to reach later. Items come from small
 * helpers and are appended to their parents, so a parent becomes a submenu once it holds items.
 * The finished menus go into the bar last. Shared reaches the single instance through the App
 * object.
 */
#include "app/Menus.h"

#include "app/App.h"
#include "platform/RuntimeException.h"

namespace {

const QString kDefaultReadDataShortcut = QStringLiteral("CmdI");

DynMenuItem* item(const QString& text, const QString& shortcut = {}) {
    auto* created = new DynMenuItem(text);
    created->SetKeyboardShortcut(shortcut);
    return created;
}

// A new plain item on each call, since each appended item is owned by the menu it joins.
MenuItem* separator() {
    return new MenuItem(QStringLiteral("-"));
}

} // namespace

// qobject_cast gives null both when no application exists and when it is not an App, and either
// case throws.
Menus& Menus::Shared() {
    auto* app = qobject_cast<App*>(QCoreApplication::instance());
    if (!app) {
        throw NilObjectException(QStringLiteral("The menus need the application object"));
    }
    return app->SharedMenus();
}

void Menus::Init(MainMenuBar& bar, const std::optional<QString>& defaultReadDataType) {
    mFileMenu = item(QStringLiteral("File"));
    mFileCloseItem = item(QStringLiteral("Close Window"), QStringLiteral("CmdW"));
    mFileOpenSessionItem = item(QStringLiteral("Open Session…"), QStringLiteral("CmdO"));
    mFIleAddSessionItem = item(QStringLiteral("Compare with Session…"), QStringLiteral("Cmd-Opt-O"));
    mFileReadData = item(QStringLiteral("Read Data"));
    mReadDataGTechPro = item(QStringLiteral("GTech Pro"));
    mReadDataNMEA = item(QStringLiteral("GPS"));
    // Must come after both Read Data items are created, since it reads and sets both of them.
    SetDefaultReadDataShortcut(defaultReadDataType);
    mFileCloseSessionItem = item(QStringLiteral("Close Comparison Session"), QStringLiteral("Cmd-Opt-W"));
    mFileQuit = new DynQuitMenuItem(QStringLiteral("&Quit"));
    mFileQuit->SetKeyboardShortcut(QStringLiteral("Cmd+Q"));

    mFileMenu->Append(mFileReadData);
    mFileReadData->Append(mReadDataGTechPro);
    mFileReadData->Append(mReadDataNMEA);
    for (MenuItem* entry : std::initializer_list<MenuItem*>{mFileOpenSessionItem, mFileCloseItem, separator(),
                                                            mFIleAddSessionItem, mFileCloseSessionItem,
                                                            separator(), mFileQuit}) {
        mFileMenu->Append(entry);
    }

    // The Edit menu is the bar's only menu at this point.
    mEditPreferences = new DynPrefsMenuItem(QStringLiteral("&Preferences..."));
    // This has to run before File, Windows and Help join the bar below, or Count() - 1 would pick
    // another menu.
    MenuItem* edit = bar.Item(bar.Count() - 1);
    edit->Append(separator());
    edit->Append(mEditPreferences);

    mWindowsMenu = item(QStringLiteral("Windows"));
    mHelpMenu = item(QStringLiteral("Help"));
    mAboutVelmora = new DynAppleMenuItem(QStringLiteral("About Velmora..."));
    mAboutSeparator = new DynAppleMenuItem(QStringLiteral("-"));
    mHelpVelmoraHelp = item(QStringLiteral("Velmora Help"));
    mHelpCheckforupdates = item(QStringLiteral("Check for updates…"));
    mHelpTutorialSessions = item(QStringLiteral("Tutorial Sessions"));
    mTutorialSessionsComparisonTutorial = item(QStringLiteral("Comparison Tutorial"));
    mTutorialSessionsAdvancedReviewTutorialSession1 =
        item(QStringLiteral("Advanced Review Tutorial Session 1"));
    mTutorialSessionsAdvancedReviewTutorialSession2 =
        item(QStringLiteral("Advanced Review Tutorial Session 2"));

    for (MenuItem* entry :
         std::initializer_list<MenuItem*>{mAboutVelmora, mAboutSeparator, mHelpVelmoraHelp,
                                          mHelpCheckforupdates, separator(), mHelpTutorialSessions}) {
        mHelpMenu->Append(entry);
    }
    mHelpTutorialSessions->Append(mTutorialSessionsComparisonTutorial);
    mHelpTutorialSessions->Append(mTutorialSessionsAdvancedReviewTutorialSession1);
    mHelpTutorialSessions->Append(mTutorialSessionsAdvancedReviewTutorialSession2);

    // Alt+F, Alt+W and Alt+H (Alt+E is the bar's Edit menu).
    mFileMenu->SetMnemonic(QLatin1Char('F'));
    mWindowsMenu->SetMnemonic(QLatin1Char('W'));
    mHelpMenu->SetMnemonic(QLatin1Char('H'));
    // With the bar holding only Edit, index 0 puts File first; the two appends then give File,
    // Edit, Windows, Help.
    bar.Insert(bar.Count() - 1, mFileMenu);
    bar.Append(mWindowsMenu);
    bar.Append(mHelpMenu);
}

// Texts compare as the program always has, without regard to letter case.
void Menus::SetDefaultReadDataShortcut(const std::optional<QString>& defaultReadDataType) {
    // Example: a preference of "gps" matches the "GPS" item and gives it Cmd I; "CSV" matches
    // neither, and since both were cleared first, neither keeps an old Cmd I.
    const QString wanted = defaultReadDataType.value_or(mReadDataGTechPro->Text());
    mReadDataGTechPro->SetKeyboardShortcut({});
    mReadDataNMEA->SetKeyboardShortcut({});
    for (DynMenuItem* candidate : {mReadDataGTechPro, mReadDataNMEA}) {
        if (wanted.compare(candidate->Text(), Qt::CaseInsensitive) == 0) {
            candidate->SetKeyboardShortcut(kDefaultReadDataShortcut);
            return;
        }
    }
}
