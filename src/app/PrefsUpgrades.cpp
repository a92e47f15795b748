#include "app/PrefsUpgrades.h"

#include "app/PrefsStore.h"
#include "core/FolderItemUtils.h"
#include "platform/Dictionary.h"

#include <QDir>

namespace {

// A full native path; texts in another platform's form (such as "Disk:Users:me") designate nothing.
FolderItem absolutePathItem(const QString& path) {
    return path.startsWith(QLatin1Char('/')) ? FolderItem(path) : FolderItem();
}

// A path as typed in a shell: "~" for the home folder, backslash escapes.
FolderItem shellPathItem(const QString& path) {
    QString unescaped = FolderItemUtils::UnescapeShellPath(path);
    if (unescaped == QLatin1String("~") || unescaped.startsWith(QLatin1String("~/"))) {
        unescaped.replace(0, 1, QDir::homePath());
    }
    return absolutePathItem(unescaped);
}

// Replaces a path text under key by the folder it designates (nil for none, and for an empty text).
void convertPathText(Dictionary& section, const QString& key, bool shellPathFallback) {
    if (!section.HasKey(key) || section.Value(key).kind() != Value::Kind::String) {
        return;
    }
    const QString path = section.Value(key).toString();
    FolderItem folder = absolutePathItem(path);
    if (folder.IsNull() && shellPathFallback) {
        folder = shellPathItem(path);
    }
    section.SetValue(key, folder);
}

} // namespace

namespace PrefsUpgrades {

void UpgradePrefs(PrefsStore& prefs) {
    const QString marker = QStringLiteral("FolderItems-5");
    const DictionaryPtr upgrades = prefs.GetPrefsFor(QStringLiteral("PrefUpgrades"), true);
    if (upgrades->HasKey(marker)) {
        return;
    }
    convertPathText(*prefs.GetAppPrefs(), QStringLiteral("DocumentFolder"), false);
    if (const DictionaryPtr gtprr = prefs.GetPrefsFor(QStringLiteral("GTechProRR"), false)) {
        convertPathText(*gtprr, QStringLiteral("GTPRRSavedFolder"), false);
    }
    if (const DictionaryPtr nmea = prefs.GetPrefsFor(QStringLiteral("NMEA"), false)) {
        convertPathText(*nmea, QStringLiteral("NMEA_XMLSavedFolder"), true);
    }
    upgrades->SetValue(marker, true);
}

} // namespace PrefsUpgrades
