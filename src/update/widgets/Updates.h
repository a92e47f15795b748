#pragma once

#include "update/widgets/UpdateServices.h"

#include <QString>

#include <functional>

struct AppWindows;

// The software update's part of start-up.
namespace Updates {

// Installs Help > Check for updates...: a check of the maker's update service whose accepted update is
// downloaded, unpacked and handed to the system's package installer.
void Install(AppWindows& windows);

// The menu command: a check of the service at serviceAddress ("<host>/update.php") with a download handler,
// each given services() of its own. Chosen again while its check is under way, it does nothing.
std::function<void()> CheckCommand(const QString& serviceAddress, std::function<UpdateServices()> services);

} // namespace Updates
