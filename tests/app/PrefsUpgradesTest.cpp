/*
 * Checks that PrefsUpgrades::UpgradePrefs turns folder paths held as text into folder references,
 * or nil when they designate nothing. It does not create device sections that are absent. It
 * records its run under FolderItems-5 in the PrefUpgrades section, and a second run leaves text
 * alone.
 */
#include "app/PrefsUpgrades.h"

#include "app/PrefsStore.h"
#include "support/GTestPrinters.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(PrefsUpgrades, PathTextsBecomeFolderReferencesOnce) {
    QTemporaryDir dir;
    PrefsStore store;
    store.GetAppPrefs()->SetValue("DocumentFolder", dir.path());
    // An empty text becomes nil, yet its key is kept.
    store.GetPrefsFor("GTechProRR", true)->SetValue("GTPRRSavedFolder", "");
    store.GetPrefsFor("NMEA", true)->SetValue("NMEA_XMLSavedFolder", "~/GPS\\ Logs");

    PrefsUpgrades::UpgradePrefs(store);

    EXPECT_EQ(store.GetAppPrefs()->Value("DocumentFolder").toFolderItem(), FolderItem(dir.path()));
    const DictionaryPtr gtprr = store.GetPrefsFor("GTechProRR", false);
    EXPECT_TRUE(gtprr->HasKey("GTPRRSavedFolder"));
    EXPECT_TRUE(gtprr->Value("GTPRRSavedFolder").isNil());
    // A path as typed in a shell is taken when the full path form designates nothing.
    EXPECT_EQ(store.GetPrefsFor("NMEA", false)->Value("NMEA_XMLSavedFolder").toFolderItem(),
              FolderItem(QDir::homePath() + "/GPS Logs"));
    EXPECT_TRUE(store.GetPrefsFor("PrefUpgrades", false)->Value("FolderItems-5").toBoolean());

    // With the marker set, a second run leaves this text as a String.
    store.GetAppPrefs()->SetValue("DocumentFolder", "/still/a/text");
    PrefsUpgrades::UpgradePrefs(store);
    EXPECT_EQ(store.GetAppPrefs()->Value("DocumentFolder").kind(), Value::Kind::String);
}

TEST(PrefsUpgrades, MarksFreshPreferencesWithoutCreatingDeviceSections) {
    PrefsStore store;
    // A colon-separated path designates nothing here and so becomes nil.
    store.GetAppPrefs()->SetValue("DocumentFolder", "Macintosh HD:Users:me:Runs");
    PrefsUpgrades::UpgradePrefs(store);

    EXPECT_TRUE(store.GetAppPrefs()->Value("DocumentFolder").isNil());
    EXPECT_FALSE(store.prefs()->HasKey("GTechProRR"));
    EXPECT_FALSE(store.prefs()->HasKey("NMEA"));
    EXPECT_TRUE(store.GetPrefsFor("PrefUpgrades", false)->HasKey("FolderItems-5"));
}
