/*
 * Checks PrefsStore: sections of the top-level dictionary are made only on a creating request and
 * are the same live objects PrefsSource hands out, a value that is not a dictionary is replaced
 * only when a section is needed, strip channel getters fall back to defaults until a user value is
 * set, and broadcasts reach registered handlers in order. RecordingHandler appends its name to a
 * log shared by several handlers, so one list shows the combined notification order, and its
 * optional action lets a test change the handler list in the middle of a broadcast.
 */
#include "app/PrefsStore.h"

#include "data/PrefsChangeHandler.h"
#include "support/GTestPrinters.h"

#include <QObject>

#include <gtest/gtest.h>

#include <functional>

namespace {

class RecordingHandler final : public PrefsChangeHandler {
public:
    RecordingHandler(QString name, QStringList& log) : mName(std::move(name)), mLog(log) {}
    // The name is logged before onChange runs, so the log keeps the order in which handlers were
    // reached even when the action changes the registrations.
    void PrefsStateChanged(QObject* sender) override {
        mLog.append(mName);
        lastSender = sender;
        if (onChange) {
            onChange();
        }
    }

    QObject* lastSender = nullptr;
    std::function<void()> onChange;

private:
    QString mName;
    // Held by reference: the list must outlive the handler.
    QStringList& mLog;
};

} // namespace

TEST(PrefsStore, SectionsAreLiveAndCreatedOnlyWhenAsked) {
    PrefsStore store;
    // A non-creating request that misses returns null and leaves no key behind.
    EXPECT_EQ(store.GetPrefsFor("CSV", false), nullptr);
    EXPECT_FALSE(store.prefs()->HasKey("CSV"));

    const DictionaryPtr csv = store.GetPrefsFor("CSV", true);
    ASSERT_NE(csv, nullptr);
    // A second creating request returns the same section, not a fresh one.
    EXPECT_EQ(store.GetPrefsFor("CSV", true), csv);
    csv->SetValue("Delimiter", ",");
    EXPECT_EQ(store.prefs()->Value("CSV").toDictionary()->Value("Delimiter").toString(), ",");

    // Lower layers see the same live sections.
    EXPECT_EQ(PrefsSource::instance().GetPrefsFor("CSV"), csv);

    // A nil Value removes the key; for a key that never existed nothing is added.
    store.SetPrefsFor("gearing_prefs", Value());
    EXPECT_FALSE(store.prefs()->HasKey("gearing_prefs"));
    store.SetPrefsFor("CSV", Value());
    EXPECT_FALSE(store.prefs()->HasKey("CSV"));
}

TEST(PrefsStore, DamagedSectionIsReplacedOnlyWhenItIsNeeded) {
    const DictionaryPtr prefs = Dictionary::Create();
    prefs->SetValue("NMEA", "not a section");
    PrefsStore store(prefs);

    // A value that is not a dictionary reads as absent to a non-creating request and stays as it
    // was.
    EXPECT_EQ(store.GetPrefsFor("NMEA", false), nullptr);
    EXPECT_EQ(prefs->Value("NMEA").toString(), "not a section");

    // The creating request overwrites the string with a new, empty dictionary.
    const DictionaryPtr nmea = store.GetPrefsFor("NMEA", true);
    ASSERT_NE(nmea, nullptr);
    EXPECT_EQ(nmea->Count(), 0);
    EXPECT_EQ(prefs->Value("NMEA").toDictionary(), nmea);
}

TEST(PrefsStore, StripChannelsHaveDefaultsAndSettersAnnounceTheChange) {
    QObject controller;
    // The second argument arrives as the sender that handlers are given.
    PrefsStore store(nullptr, &controller);
    QStringList log;
    RecordingHandler window("window", log);
    store.PrefsChangeHandlerAdd(&window);
    int broadcasts = 0;
    store.SetAfterBroadcast([&broadcasts] { ++broadcasts; });

    // Defaults are answered without writing an Application section.
    EXPECT_EQ(store.GetStripTop(), "RPM");
    EXPECT_EQ(store.GetStripMid(), "Cornering");
    EXPECT_EQ(store.GetEditStripBot(), "Acceleration");
    EXPECT_FALSE(store.prefs()->HasKey("Application"));

    store.SetStripMid("Speed");
    EXPECT_EQ(store.GetStripMid(), "Speed");
    // The edit strip keeps its default: the setter changed only the user value stored under
    // MidStrip.
    EXPECT_EQ(store.GetEditStripMid(), "Cornering");
    EXPECT_EQ(store.GetAppUserPref("MidStrip").toString(), "Speed");
    EXPECT_EQ(log, QStringList{"window"});
    EXPECT_EQ(window.lastSender, &controller);
    EXPECT_EQ(broadcasts, 1);

    // With the user value removed the getter falls back to its default.
    store.SetAppUserPref("MidStrip", Value());
    EXPECT_EQ(store.GetStripMid(), "Cornering");
}

TEST(PrefsStore, BroadcastWalksTheLiveListInRegistrationOrder) {
    PrefsStore store;
    QStringList log;
    RecordingHandler first("first", log), second("second", log), third("third", log), late("late", log);
    store.PrefsChangeHandlerAdd(&first);
    store.PrefsChangeHandlerAdd(&second);
    // The repeated add is ignored, so the list stays first, second, third.
    store.PrefsChangeHandlerAdd(&first); // once only
    store.PrefsChangeHandlerAdd(&third);
    store.PrefsChangeHandlerRemove(&late); // not registered: nothing happens

    // A handler that removes itself lets the next move into its place unannounced; one registered during
    // the broadcast is told in the same broadcast.
    first.onChange = [&] {
        store.PrefsChangeHandlerRemove(&first);
        store.PrefsChangeHandlerAdd(&late);
    };
    store.PrefsChangeHandlerNotify(nullptr);
    // Trace: first is at index 0 and removes itself, second moves into index 0, the walk goes on
    // at index 1, which now holds third, and late, appended during the walk, is reached after it.
    EXPECT_EQ(log, (QStringList{"first", "third", "late"}));

    log.clear();
    store.PrefsChangeHandlerNotify(nullptr);
    // The list is now second, third, late, and first's action no longer runs.
    EXPECT_EQ(log, (QStringList{"second", "third", "late"}));
}

TEST(PrefsStore, CleanDictRemovesEmptySectionsAtAnyDepth) {
    Dictionary prefs;
    prefs.SetValue("a", Dictionary::Create());
    const DictionaryPtr b = Dictionary::Create();
    b->SetValue("inner", Dictionary::Create());
    prefs.SetValue("b", b);
    prefs.SetValue("d", 0);
    const DictionaryPtr e = Dictionary::Create();
    e->SetValue("x", 1);
    prefs.SetValue("e", e);
    // Trace: "a" is empty and goes; "b" holds only an empty "inner", which goes, leaving "b"
    // empty, so it goes too; "d" and "e" stay, so the result is false.
    EXPECT_FALSE(PrefsStore::CleanDict(prefs));
    EXPECT_EQ(prefs.Keys(), (QStringList{"d", "e"}));

    Dictionary nested;
    const DictionaryPtr x = Dictionary::Create();
    x->SetValue("y", Dictionary::Create());
    nested.SetValue("x", x);
    // Removing "y" empties "x", which is then removed, so the whole dictionary ends empty and the
    // call returns true.
    EXPECT_TRUE(PrefsStore::CleanDict(nested));
    EXPECT_EQ(nested.Count(), 0);
}
