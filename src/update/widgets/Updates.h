#pragma once

struct AppWindows;

// The software update's part of start-up.
namespace Updates {

// Installs Help > Check for updates...: a check of the maker's update service whose accepted update is
// downloaded, unpacked and handed to the system's package installer.
void Install(AppWindows& windows);

} // namespace Updates
