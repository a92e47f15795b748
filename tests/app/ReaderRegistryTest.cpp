#include "app/ReaderRegistry.h"

#include "FakeReader.h"
#include "support/GTestPrinters.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace {

const FolderItem kFile(QStringLiteral("/tmp/run.log"));

} // namespace

TEST(ReaderRegistry, FirstClaimantReadsTheFileAndLaterReadersAreNotAsked) {
    QStringList log;
    const ReaderRegistry registry({FakeReader::factory("A", {}, log),
                                   FakeReader::factory("B", {.claimsFiles = true}, log),
                                   FakeReader::factory("C", {.claimsFiles = true}, log)});
    bool cancelled = false;
    const std::unique_ptr<AccelData> session = registry.GetFileAccelDataObject(kFile, cancelled);
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->Title(), "run.log");
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(log, (QStringList{"A test", "B test", "B read"}));
}

TEST(ReaderRegistry, FailedReadOfTheClaimantIsShownOnceAndEndsTheSearch) {
    QStringList log;
    const ReaderRegistry registry({FakeReader::factory("A", {.claimsFiles = true, .throwsOnRead = true}, log),
                                   FakeReader::factory("B", {.claimsFiles = true}, log)});
    ScriptedPrompter prompter;
    bool cancelled = false;
    EXPECT_EQ(registry.GetFileAccelDataObject(kFile, cancelled), nullptr);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(prompter.messages(), QStringList{"run.log holds too little acceleration data"});
    EXPECT_EQ(log, (QStringList{"A test", "A read"}));
}

TEST(ReaderRegistry, NoClaimantLeavesTheFlagAsTheReadersSetIt) {
    QStringList log;
    bool cancelled = false;
    EXPECT_EQ(ReaderRegistry({FakeReader::factory("A", {}, log)}).GetFileAccelDataObject(kFile, cancelled),
              nullptr);
    EXPECT_FALSE(cancelled);

    // A reader whose dialog the user cancelled.
    EXPECT_EQ(ReaderRegistry(
                  {FakeReader::factory("A", {}, log), FakeReader::factory("CSV", {.cancels = true}, log)})
                  .GetFileAccelDataObject(kFile, cancelled),
              nullptr);
    EXPECT_TRUE(cancelled);
}

TEST(ReaderRegistry, ExceptionWhileTestingAFilePasses) {
    QStringList log;
    const ReaderRegistry registry({FakeReader::factory("A", {.throwsOnTest = true}, log),
                                   FakeReader::factory("B", {.claimsFiles = true}, log)});
    bool cancelled = false;
    EXPECT_THROW(registry.GetFileAccelDataObject(kFile, cancelled), IOException);
    EXPECT_EQ(log, QStringList{"A test"});
}

TEST(ReaderRegistry, InMemoryDataIsOfferedOnlyToReadersThatTakeBytes) {
    QStringList log;
    const ReaderRegistry registry(
        {FakeReader::factory("Text", {.claimsData = true}, log),
         FakeReader::factory("RR", {.acceptsBytes = true, .claimsData = true}, log)});
    const std::unique_ptr<AccelData> session = registry.GetFileAccelDataObject("Comparison Session 1", "GRR");
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->Title(), "Comparison Session 1");
    EXPECT_EQ(log, (QStringList{"RR test data", "RR read data"}));

    EXPECT_EQ(ReaderRegistry({FakeReader::factory("RR", {.acceptsBytes = true}, log)})
                  .GetFileAccelDataObject("Tutorial", QByteArray()),
              nullptr);
}
