/*
 * Tests how a session's view settings are written to a dictionary and restored from one, using a
 * fresh 100-sample session each time. A saved sample range has its ends clamped to the recording.
 * A range that is incomplete, of another type, reversed or wholly out of reach is dropped, and the
 * automatic crop stays. The zoom is taken only for the first session and only as a Double. Writing
 * leaves out values equal to the defaults, even with tiny differences, and what it writes reads
 * back unchanged.
 */
#include "window/SessionViewSettings.h"

#include "analysis/CarGearingInfo.h"
#include "analysis/SessionEntry.h"
#include "support/FakeAccelData.h"
#include "support/ScopedPrefs.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<SessionEntry> hundredSamples() {
    auto data = std::make_shared<FakeAccelData>();
    // 100 samples of a steady 0.2 g forward, so the valid raw sample indices run from 0 to 99.
    data->Fill(FakeAccelData::FromLongG(std::vector<double>(100, 0.2)), {});
    return std::make_shared<SessionEntry>(data);
}

DictionaryPtr settings(std::initializer_list<std::pair<QString, Value>> values) {
    DictionaryPtr dict = Dictionary::Create();
    for (const auto& [key, value] : values) {
        dict->SetValue(key, value);
    }
    return dict;
}

struct Restored {
    int32_t start;
    int32_t end;
    bool autoCropped;
    double zoom;
};

// Each call restores into a new session, so the cases share no state. The zoom starts at 100, the
// value expected when the saved zoom is not taken, and the car lookup answers null.
Restored restore(const DictionaryPtr& saved, bool firstSession = true) {
    const std::shared_ptr<SessionEntry> entry = hundredSamples();
    double zoom = 100.0;
    std::shared_ptr<CarGearingInfo> car;
    SessionViewSettings::Restore(saved, *entry, firstSession, zoom, car,
                                 [](const QString&) { return nullptr; });
    return {entry->RawSampleStart(), entry->RawSampleEnd(), entry->AutoCropped(), zoom};
}

} // namespace

TEST(SessionViewSettings, SavedRangesAreClampedOrIgnored) {
    ScopedPrefs prefs;
    // Empty settings give the range the session picks for itself. Every rejected case must fall
    // back to this range with AutoCropped set.
    const Restored automatic = restore(settings({}));
    struct Case {
        const char* name;
        DictionaryPtr saved;
        int32_t start;
        int32_t end;
        bool autoCropped;
    };
    // Start -5 and end 500 clamp to 0 and 99, the ends of 100 samples. A start of 150 lies past 99
    // altogether, so that range is dropped, not clamped.
    const std::vector<Case> cases = {
        {"a range inside the recording", settings({{"start", 10}, {"end", 50}}), 10, 50, false},
        {"ends beyond the recording are clamped", settings({{"start", -5}, {"end", 500}}), 0, 99, false},
        {"start without end", settings({{"start", 10}}), automatic.start, automatic.end, true},
        {"a range of another type", settings({{"start", 10.0}, {"end", 50.0}}), automatic.start,
         automatic.end, true},
        {"start after end", settings({{"start", 60}, {"end", 50}}), automatic.start, automatic.end, true},
        {"start past a shorter recording", settings({{"start", 150}, {"end", 300}}), automatic.start,
         automatic.end, true},
    };
    for (const Case& c : cases) {
        const Restored restored = restore(c.saved);
        EXPECT_EQ(restored.start, c.start) << c.name;
        EXPECT_EQ(restored.end, c.end) << c.name;
        EXPECT_EQ(restored.autoCropped, c.autoCropped) << c.name;
    }
}

TEST(SessionViewSettings, ZoomIsTakenForTheFirstSessionOnly) {
    ScopedPrefs prefs;
    EXPECT_DOUBLE_EQ(restore(settings({{"zoom", 250.0}})).zoom, 250.0);
    // With firstSession false the saved 250 is ignored, and the caller's 100 stays.
    EXPECT_DOUBLE_EQ(restore(settings({{"zoom", 250.0}}), false).zoom, 100.0);
    EXPECT_DOUBLE_EQ(restore(settings({{"zoom", 250}})).zoom, 100.0); // not a Double
}

TEST(SessionViewSettings, WritesOnlyWhatDiffersFromTheDefaultsAndReadsItBack) {
    ScopedPrefs prefs;
    const std::shared_ptr<SessionEntry> entry = hundredSamples();
    EXPECT_EQ(SessionViewSettings::Write(*entry)->Count(), 0);
    // Offsets of 1e-10 and 5e-10 from the defaults still count as default, so nothing is written.
    entry->SetZoom(100.0 + 1e-10);
    entry->SetStartAngle(5e-10);
    EXPECT_EQ(SessionViewSettings::Write(*entry)->Count(), 0);

    entry->RawSampleSetStartEnd(10, 50);
    entry->SetStartAngle(0.5);
    entry->SetZoom(200.0);
    const DictionaryPtr written = SessionViewSettings::Write(*entry);
    EXPECT_EQ(written->Value("start").toInt32(), 10);
    EXPECT_EQ(written->Value("end").toInt32(), 50);
    EXPECT_DOUBLE_EQ(written->Value("startAngle").toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(written->Value("zoom").toDouble(), 200.0);
    // No car was set on the entry, so no car key appears.
    EXPECT_FALSE(written->HasKey("carID"));

    const std::shared_ptr<SessionEntry> reopened = hundredSamples();
    double zoom = 100.0;
    std::shared_ptr<CarGearingInfo> car;
    // Feeding the written dictionary back through Restore must give the same range, start angle
    // and zoom.
    SessionViewSettings::Restore(written, *reopened, true, zoom, car, [](const QString&) { return nullptr; });
    EXPECT_EQ(reopened->RawSampleStart(), 10);
    EXPECT_EQ(reopened->RawSampleEnd(), 50);
    EXPECT_DOUBLE_EQ(reopened->StartAngle(), 0.5);
    EXPECT_DOUBLE_EQ(zoom, 200.0);
}
