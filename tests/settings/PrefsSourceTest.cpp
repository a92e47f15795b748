/*
 * Tests for PrefsSource. ScopedPrefs installs a fresh store as the instance and restores the
 * previous one when it goes out of scope. GetPrefsFor returns a live section, creating it on first
 * use, and SetPrefsFor stores a section or removes it.
 */
#include "core/PrefsSource.h"

#include "support/ScopedPrefs.h"

#include <gtest/gtest.h>

TEST(PrefsSource, SectionsAreLiveAndCreatedOnFirstUse) {
    ScopedPrefs prefs;
    PrefsSource& source = PrefsSource::instance();
    EXPECT_EQ(&source, &prefs.source());

    const DictionaryPtr nmea = source.GetPrefsFor("NMEA");
    nmea->SetValue("Baud", 4800);
    // The second call returns the same object, and the write shows up in the underlying store.
    EXPECT_EQ(source.GetPrefsFor("NMEA"), nmea);
    EXPECT_EQ(prefs.source().prefs()->Value("NMEA").toDictionary()->Value("Baud"), Value(4800));
}

TEST(PrefsSource, ANonSectionValueIsReplacedByAnEmptySection) {
    ScopedPrefs prefs;
    // A value that is not a dictionary is replaced by an empty section, stored under the same key.
    prefs.source().prefs()->SetValue("Application", "corrupt");
    const DictionaryPtr section = PrefsSource::instance().GetPrefsFor("Application");
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->Count(), 0);
    EXPECT_EQ(prefs.source().prefs()->Value("Application").toDictionary(), section);
}

TEST(PrefsSource, SetStoresTheObjectAndNullRemoves) {
    ScopedPrefs prefs;
    const DictionaryPtr replacement = Dictionary::Create();
    PrefsSource::instance().SetPrefsFor("CSV", replacement);
    EXPECT_EQ(PrefsSource::instance().GetPrefsFor("CSV"), replacement);
    PrefsSource::instance().SetPrefsFor("CSV", nullptr);
    // Removing a key that is not present is allowed.
    PrefsSource::instance().SetPrefsFor("Missing", nullptr);
    EXPECT_FALSE(prefs.source().prefs()->HasKey("CSV"));
}

TEST(PrefsSource, UninstallingRestoresThePreviousStore) {
    PrefsSource* before = &PrefsSource::instance();
    {
        ScopedPrefs prefs;
        EXPECT_NE(&PrefsSource::instance(), before);
    }
    EXPECT_EQ(&PrefsSource::instance(), before);
}
