#pragma once

#include "update/UpdateUpdateProgressHandler.h"

// One pending download: who is told of its start, progress and end, and that handler's object for it.
struct UpdateDownloadState {
    UpdateDownloadState(UpdateUpdateProgressHandler* handler, QString url)
        : mReceiveProgress(handler), mURL(std::move(url)) {}

    UpdateUpdateProgressHandler* mReceiveProgress; // may be null
    UpdateProgressObject mUpdateProgressObj;       // null until the download starts
    QString mURL;
};
