#pragma once

#include "platform/FolderItem.h"
#include "update/UpdateArchive.h"
#include "update/UpdateProxyInformation.h"

#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>

// What the update check and download use of the system, so tests can record the hand-overs and the quit and
// use their own folder, free space, proxy and waiting time. Program() gives the real ones.
struct UpdateServices {
    // Hands an address to the system: the browser for a web address, the package installer for a package.
    std::function<void(const QUrl& url)> openUrl;
    // Quits the program, as its Quit command does.
    std::function<void()> quit;
    // The debug log of pre-release builds.
    std::function<void(const QString& line)> log;
    // A snapshot of the system proxy, made for each request.
    std::function<UpdateProxyInformation()> proxy;
    // Where downloads go (created when missing); the next start deletes what the download recorded there.
    FolderItem downloadFolder;
    // The bytes that may still be written on the disk of a folder: the update is never unpacked past them.
    std::function<qint64(const FolderItem& folder)> freeSpace = &UpdateArchive::FreeSpace;
    // How long the check waits for the service before it shows its progress window.
    std::chrono::milliseconds showWaitWindowAfter{2000};

    static UpdateServices Program();
};
