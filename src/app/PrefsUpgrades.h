#pragma once

class PrefsStore;

// Converts, once per preferences file, the folder settings that older versions stored as path texts into
// folder references; the section "PrefUpgrades" records with "FolderItems-5" that it has run.
namespace PrefsUpgrades {

void UpgradePrefs(PrefsStore& prefs);

} // namespace PrefsUpgrades
