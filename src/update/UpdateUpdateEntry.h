#pragma once

#include <QString>

// One update that the update service offers.
struct UpdateUpdateEntry {
    UpdateUpdateEntry(QString shortVersion_, QString updateURL_, QString description_)
        : description(std::move(description_)), shortVersion(std::move(shortVersion_)),
          updateURL(std::move(updateURL_)) {}

    QString description;  // shown to the user, already decoded; empty when the service sent none
    QString shortVersion; // the version text as the service wrote it
    QString updateURL;    // where the update is downloaded from
};
