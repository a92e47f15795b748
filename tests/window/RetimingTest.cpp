#include "WindowTestEnvironment.h"

#include "analysis/SessionEntry.h"
#include "app/AppProxy.h"
#include "app/BundleResources.h"
#include "core/InfoPoint.h"

#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace WindowTest;

namespace {

std::shared_ptr<SessionEntry> tutorial() {
    auto entry = std::make_shared<SessionEntry>(std::shared_ptr<AccelData>(
        appProxy().GetFileAccelDataObject("Tutorial", resources().AdvancedReviewTutorial())));
    entry->Prepared(true);
    // As its map does: the first fit starts the build of its points.
    entry->Resize(600, 400);
    return entry;
}

void ExpectSameMaximum(const SessionEntry::InfoPointPtr& a, const SessionEntry::InfoPointPtr& b,
                       const char* what) {
    ASSERT_TRUE(a && b) << what;
    EXPECT_EQ(a->data, b->data) << what;
    EXPECT_EQ(a->time, b->time) << what;
}

} // namespace

// Edit Start and End Times widens the session to its whole recording while the flags move, then sets the
// range the flags give. The start may land where the car already speeds up: the session's g is referenced to
// its first sample, so every later g reads low there, and an integration that ran below zero showed negative
// speeds in the readout and the 60-foot cell (a start at 11 s gave "25.79/-184.47 MPH").
TEST(Retiming, ARetimedSessionShowsWhatTheSameRangeShowsFromScratch) {
    ScriptedPrompter prompter;
    for (const double startSeconds : {1.0, 4.0, 7.0, 11.0}) {
        SCOPED_TRACE(startSeconds);
        auto retimed = tutorial();
        const int32_t end = retimed->RawSampleEnd();
        const int32_t start = static_cast<int32_t>(startSeconds * retimed->SamplesPerSecond());
        retimed->RawSampleSetStartEnd(0, retimed->RawSampleCount() - 1);
        retimed->RawSampleSetStartEnd(start, end);
        auto fresh = tutorial();
        fresh->RawSampleSetStartEnd(start, end);

        const std::optional<DataPoint> sixtyFoot = retimed->Get60FootPoint();
        const std::optional<DataPoint> freshSixtyFoot = fresh->Get60FootPoint();
        ASSERT_EQ(sixtyFoot.has_value(), freshSixtyFoot.has_value());
        if (sixtyFoot) {
            EXPECT_EQ(sixtyFoot->time, freshSixtyFoot->time);
            EXPECT_EQ(sixtyFoot->mph, freshSixtyFoot->mph);
            EXPECT_GE(sixtyFoot->mph, 0.0);
        }
        ExpectSameMaximum(retimed->MaxAccel(), fresh->MaxAccel(), "acceleration");
        ExpectSameMaximum(retimed->MaxBraking(), fresh->MaxBraking(), "braking");
        ExpectSameMaximum(retimed->MaxLeft(), fresh->MaxLeft(), "left");
        ExpectSameMaximum(retimed->MaxRight(), fresh->MaxRight(), "right");
        ExpectSameMaximum(retimed->MaxRPM(), fresh->MaxRPM(), "rpm");
        // Every maximum lies in the new range.
        const double duration = (end - start) / retimed->SamplesPerSecond();
        for (const auto& maximum : {retimed->MaxAccel(), retimed->MaxBraking(), retimed->MaxLeft(),
                                    retimed->MaxRight(), retimed->MaxRPM()}) {
            EXPECT_GE(maximum->time, 0.0);
            EXPECT_LE(maximum->time, duration);
        }
        for (const DataPoint& point : *retimed->GetPoints()) {
            ASSERT_GE(point.mph, 0.0) << "at " << point.time << " s";
        }
    }
}
