/*
 * Checks ReaderRegistry, which offers a file, or named bytes held in memory, to its readers in
 * order and leaves the reading to the first one that claims it. FakeReader factories append
 * "<name> test", "<name> read" and their data variants to a shared log, so each test sees which
 * readers were asked and in what order. ScriptedPrompter captures the messages shown. The
 * out-of-memory case runs in a separate process under an address-space limit, and searches that
 * might block run under a watchdog thread.
 */
#include "app/ReaderRegistry.h"

#include "FakeReader.h"
#include "gpslog/GpsLogFixtures.h"
#include "support/AddressSpaceLimit.h"
#include "support/FreshProcessCheck.h"
#include "support/GTestPrinters.h"
#include "support/ScriptedPrompter.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>

namespace {

// The file is only named, not created; sessions read from it take run.log as their title.
const FolderItem kFile(QStringLiteral("/tmp/run.log"));

} // namespace

TEST(ReaderRegistry, FirstClaimantReadsTheFileAndLaterReadersAreNotAsked) {
    QStringList log;
    // A does not claim, B claims and reads, and C is never tested, as the log shows.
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
    // A claims and then throws while reading, and B is never tested. One message is shown, and
    // cancelled is set so the caller does not add a second.
    const ReaderRegistry registry({FakeReader::factory("A", {.claimsFiles = true, .throwsOnRead = true}, log),
                                   FakeReader::factory("B", {.claimsFiles = true}, log)});
    ScriptedPrompter prompter;
    bool cancelled = false;
    EXPECT_EQ(registry.GetFileAccelDataObject(kFile, cancelled), nullptr);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(prompter.messages(), QStringList{"run.log holds too little acceleration data"});
    EXPECT_EQ(log, (QStringList{"A test", "A read"}));
}

// With no claimant the registry leaves cancelled alone, so it ends as the readers left it. The
// fake CSV reader with cancels set turns it true.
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

// An exception from a reader's test is not caught: it reaches the caller, and B is never tested.
TEST(ReaderRegistry, ExceptionWhileTestingAFilePasses) {
    QStringList log;
    const ReaderRegistry registry({FakeReader::factory("A", {.throwsOnTest = true}, log),
                                   FakeReader::factory("B", {.claimsFiles = true}, log)});
    bool cancelled = false;
    EXPECT_THROW(registry.GetFileAccelDataObject(kFile, cancelled), IOException);
    EXPECT_EQ(log, QStringList{"A test"});
}

// Text claims data but does not take bytes, so it is not asked at all. Only RR appears in the log,
// and the session takes the name passed in as its title.
TEST(ReaderRegistry, InMemoryDataIsOfferedOnlyToReadersThatTakeBytes) {
    QStringList log;
    const ReaderRegistry registry(
        {FakeReader::factory("Text", {.claimsData = true}, log),
         FakeReader::factory("RR", {.acceptsBytes = true, .claimsData = true}, log)});
    const std::unique_ptr<AccelData> session = registry.GetFileAccelDataObject("Comparison Session 1", "GRR");
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->Title(), "Comparison Session 1");
    EXPECT_EQ(log, (QStringList{"RR test data", "RR read data"}));

    // Empty bytes give null even with a reader that takes bytes.
    EXPECT_EQ(ReaderRegistry({FakeReader::factory("RR", {.acceptsBytes = true}, log)})
                  .GetFileAccelDataObject("Tutorial", QByteArray()),
              nullptr);
}

namespace {

// Returns 0 on success or one of the codes 2 to 5 named in the calling test. It opens the short
// log, then tries the long one under a limit of 24 << 20 = 25165824 bytes, and expects a null
// result, cancelled set, exactly one message naming the long file, and the short session
// unchanged.
int checkOutOfMemory(const FolderItem& shortFile, const FolderItem& longFile) {
    ScriptedPrompter prompter;

    const ReaderRegistry registry = ReaderRegistry::Standard();
    bool cancelled = false;
    const std::unique_ptr<AccelData> open = registry.GetFileAccelDataObject(shortFile, cancelled);
    if (!open || cancelled) {
        return 2;
    }
    // Recorded before the failing read so it can be compared afterwards.
    const int32_t samples = open->SampleCount();
    std::unique_ptr<AccelData> tooLong;
    {
        // The limit object lives only in this block, around the long read alone.
        const AddressSpaceLimit limit(24 << 20);
        tooLong = registry.GetFileAccelDataObject(longFile, cancelled);
    }
    if (tooLong || !cancelled) {
        return 3;
    }
    if (prompter.messages() !=
        QStringList{"There is not enough memory to open \"long.nmea\". Close other sessions or programs "
                    "and try again."}) {
        return 4;
    }
    // samples - 1 is the last index, so its speed shows the tail of the open session can still be
    // read.
    return open->SampleCount() == samples && open->GetSample(samples - 1).MPH() > 0 ? 0 : 5;
}

// Runs the program's own reader search on a file under a watchdog: a search that blocks (opening a FIFO waits
// for a writer, /dev/zero never ends) must fail the test, not hang the suite.
std::unique_ptr<AccelData> searchWithTimeLimit(const FolderItem& file, bool& cancelled) {
    // The lambda holds file and cancelled by reference. This is sound here because the function
    // either waits for the result or ends the process.
    auto search = std::async(std::launch::async, [&] {
        return ReaderRegistry::Standard().GetFileAccelDataObject(file, cancelled);
    });
    if (search.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        std::fprintf(stderr, "The reader search of %s did not return within 10 s\n",
                     qPrintable(file.AbsolutePath()));
        // _Exit ends at once, without destructors. Returning instead would run the future's
        // destructor, which blocks until the stuck search thread finishes.
        std::_Exit(EXIT_FAILURE);
    }
    return search.get();
}

} // namespace

// A log too long for the memory left: the user hears which file could not be opened, and a session read
// before keeps all it had. In a fresh process, so that the address-space limit and what it breaks stay there.
TEST(ReaderRegistry, RunningOutOfMemoryWhileReadingIsAMessageAndSparesWhatIsOpen) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers reserve address space of their own";
#endif
    // The child's return value comes back as answer. The codes are listed in the failure message
    // below.
    const std::optional<int> answer = RunInFreshProcess(QStringLiteral("read"), [] {
        // The reader reads on a worker thread, which would otherwise take a heap of its own.
        AddressSpaceLimit::ServeEveryAllocationFromTheLimit();
        LogFolder folder;
        QByteArray shortLog;
        // Fifty sentences make a short log that reads within the limit.
        for (int i = 0; i < 50; ++i) {
            shortLog += rmc(43200 + i * 0.1, 90, 88) + "\r\n";
        }
        const FolderItem shortFile = folder.Write("short.nmea", shortLog);
        QByteArray longLog;
        // 200000 sentences with the third argument cycling through seven values make a log too
        // long to read under the limit.
        for (int i = 0; i < 200000; ++i) {
            longLog += rmc(3600 + i * 0.1, 90, 88 + i % 7) + "\r\n";
        }
        const FolderItem longFile = folder.Write("long.nmea", longLog);
        // Releases the long text before the reads so its buffer is not held while the limit
        // applies.
        longLog = QByteArray();
        // Any exception becomes code 6 so the child always answers with a number.
        try {
            return checkOutOfMemory(shortFile, longFile);
        } catch (...) {
            return 6;
        }
    });
    // Only an answer that came back is checked here.
    if (answer) {
        EXPECT_EQ(*answer, 0) << "2: short log not read, 3: long log not refused, 4: wrong message, "
                                 "5: the open session changed, 6: an exception escaped";
    }
}

// Each path carries a reader's extension (.csv, .grr), so a search by name would pick a reader.
// The FIFO would wait for a writer and /dev/zero never ends, so each must be refused with one
// message before any read.
TEST(ReaderRegistry, FilesThatNeverEndAreRefusedBeforeAByteIsRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath("x.csv");
    // Mode 0600 makes the FIFO readable and writable by the owner only.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zeroLink = dir.filePath("x.grr");
    ASSERT_TRUE(QFile::link("/dev/zero", zeroLink));

    for (const QString& path : {fifo, zeroLink, dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        ScriptedPrompter prompter;
        bool cancelled = false;
        EXPECT_EQ(searchWithTimeLimit(FolderItem(path), cancelled), nullptr);
        EXPECT_TRUE(cancelled); // the refusal was shown: no "not supported" after it
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_TRUE(prompter.messages().front().contains(FolderItem(path).Name()));
        EXPECT_TRUE(prompter.messages().front().contains("not a regular file"));
    }
}
