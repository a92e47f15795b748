#pragma once

#include "data/AccelData.h"
#include "data/SubprefsPrefsPanel.h"
#include "platform/Dictionary.h"
#include "platform/FolderItem.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

// A session read by the reader search, with its file (nil for a tutorial session).
struct LoadedSession {
    std::shared_ptr<AccelData> data;
    FolderItem file;
};

// The serial settings the GPS Status window opens its port with (no parity, 8 data bits, 1 stop bit).
struct GPSPortSettings {
    QString port;
    int32_t baudRate = 0;
    FolderItem saveFolder;
};

// The windows of other subsystems that the application's commands open, each installed by its subsystem at
// start-up. A command whose window is not installed does nothing.
struct AppWindows {
    // Makes a session window showing the sessions (the second, when there is one, as a comparison) and
    // shows it.
    std::function<void(const std::vector<LoadedSession>& sessions)> showSessionWindow;
    // The modal About window.
    std::function<void()> showAbout;
    // Brings the preferences window forward (the open one, or a new one) on the tab of the section key;
    // "Application" for the first tab.
    std::function<void(const QString& sectionKey)> showPreferences;
    // The help window at a topic.
    std::function<void(const QString& topic)> showHelp;
    // First-time help: the help window at a topic the first time its key is ever asked for.
    std::function<void(const QString& topic)> firstHelp;
    // Checks the maker's update service and offers what it finds.
    std::function<void()> checkForUpdates;
    // The modal G-Tech Pro RR download window, when its settings allow it.
    std::function<void()> runGTechProDownload;
    // The modal GPS Status window, reading the receiver and recording into the folder.
    std::function<void(const GPSPortSettings& settings)> runGPSStatus;
    // The start-up splash window; it calls closed once, after it has closed itself.
    std::function<void(std::function<void()> closed)> showSplash;
    // The report window, sending these reports (key to report text) and keeping each in the deferred store
    // until the service answered it.
    std::function<void(const DictionaryPtr& reports)> sendReports;
    // The report window for one new report.
    std::function<void(const QString& report)> sendReport;
    // The device preference panes, in their tab order.
    std::vector<std::function<std::unique_ptr<SubprefsPrefsPanel>()>> prefsPanels;
};
