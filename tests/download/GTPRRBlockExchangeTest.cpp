/*
 * Tests the block exchange against a simulated logger in two ways: runDownload lets the two sides
 * trade bytes and fires the reply timer when idle, and other tests feed blocks by hand.
 * RecordingHost records the replies, the timer, the announcements and the saved files for the
 * tests to read back. The fixture owns a temporary folder, the host, a real datafile writer and
 * the exchange, so each written file can be compared with its session's expected bytes and name.
 * Replies read as a string: PortOpened puts one '-' first, the timer sends further '-', and '+'
 * accepts a block.
 */
#include "ExchangeDriver.h"
#include "support/GTestPrinters.h"

#include <gtest/gtest.h>

namespace {

// Members are built in declaration order: dir before host, which takes its path, and writer before
// exchange, which is built from host and writer.
class ExchangeTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    RecordingHost host{dir.path()};
    GTPRRDatafile writer;
    GTPRRBlockExchange exchange{host, writer};

    // The host exists before the exchange, so its back pointer can only be set here; NamePending
    // reaches the exchange through it.
    void SetUp() override { host.exchange = &exchange; }

    QStringList filesInFolder() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }

    // Checks each saved file byte for byte, and its name as the session's two names with ".grr".
    // It also checks that the folder holds exactly one file per session, so a leftover partial or
    // duplicate file fails the count.
    void expectFilesOf(const std::vector<GrrSession>& sessions) {
        ASSERT_EQ(host.saved.size(), sessions.size());
        for (size_t i = 0; i < sessions.size(); ++i) {
            EXPECT_EQ(fileContents(host.saved[i]), sessions[i].fileBytes()) << "session " << i;
            EXPECT_EQ(host.saved[i].Name(), QString::fromLatin1(sessions[i].name + " Track.grr"));
        }
        EXPECT_EQ(filesInFolder().size(), qsizetype(sessions.size()));
    }
};

TEST_F(ExchangeTest, CleanDownloadGivesByteExactFilesAndAcceptsEveryBlockButTheEndBlocksOnce) {
    const std::vector<GrrSession> sessions = threeSessions();
    GrrDeviceSimulator device(sessions);
    host.device = &device;

    // runDownload answers true only once the exchange is complete or stopped; false means it
    // stalled or ran out of steps.
    ASSERT_TRUE(runDownload(exchange, host, device));

    EXPECT_TRUE(exchange.IsComplete());
    expectFilesOf(sessions);
    // With no faults the replies are PortOpened's '-' and then one '+' per block, except the three
    // end blocks, one per session.
    const int endBlocks = 3;
    EXPECT_EQ(host.replies, "-" + QByteArray(device.BlockCount() - endBlocks, '+'));
    EXPECT_EQ(host.remainingAfterSave, (std::vector<int32_t>{2, 1, 0}));
    // Each pair is the sample blocks announced and the sessions left, so the middle session with
    // no samples still announces {0, 2}.
    EXPECT_EQ(host.announced, (std::vector<std::pair<int32_t, int32_t>>{{5, 3}, {0, 2}, {12, 1}}));
    EXPECT_EQ(host.starts, 3);
    EXPECT_EQ(host.timeout, -1) << "no reply timer once the download is complete";
    EXPECT_TRUE(host.failures.isEmpty());
}

// One injected fault: a name for SCOPED_TRACE, a change made to the simulator before the run, and
// the read size for runDownload, where 0 delivers whole outputs.
struct FaultCase {
    const char* name;
    std::function<void(GrrDeviceSimulator&)> inject;
    int chunkSize;
};

// Every fault is recovered from by the reply timer and '-', giving the same files as a clean download.
TEST_F(ExchangeTest, DownloadUnderInjectedFaultsGivesTheSameFiles) {
    // BlockIndex(session, block) indexes agree with the case names: blocks 0, 1 and 2 are start,
    // header and info, the samples follow, then the end block. So session 0 with 5 samples has its
    // end block at 8, and session 2's last of 12 samples is at 14.
    const std::vector<FaultCase> cases = {
        {"split into single bytes", [](GrrDeviceSimulator&) {}, 1},
        {"split into 7-byte reads", [](GrrDeviceSimulator&) {}, 7},
        {"lost byte in a sample block", [](GrrDeviceSimulator& d) { d.DropByteOf(d.BlockIndex(0, 5)); }, 0},
        {"lost byte in the header", [](GrrDeviceSimulator& d) { d.DropByteOf(d.BlockIndex(2, 1)); }, 0},
        {"lost byte in an end block", [](GrrDeviceSimulator& d) { d.DropByteOf(d.BlockIndex(0, 8)); }, 0},
        {"lost byte in the last end block", [](GrrDeviceSimulator& d) { d.DropByteOf(d.BlockCount() - 1); },
         0},
        {"corrupted sample block", [](GrrDeviceSimulator& d) { d.CorruptBlock(d.BlockIndex(2, 7)); }, 0},
        {"corrupted start block", [](GrrDeviceSimulator& d) { d.CorruptBlock(d.BlockIndex(1, 0)); }, 0},
        {"corrupted info block", [](GrrDeviceSimulator& d) { d.CorruptBlock(d.BlockIndex(0, 2)); }, 3},
        {"duplicated sample block", [](GrrDeviceSimulator& d) { d.DuplicateBlock(d.BlockIndex(2, 4)); }, 0},
        {"duplicated last sample block", [](GrrDeviceSimulator& d) { d.DuplicateBlock(d.BlockIndex(2, 14)); },
         0},
        {"lost '+' (the logger sends the block again)", [](GrrDeviceSimulator& d) { d.MissReplies(4); }, 0},
        {"silence of three replies", [](GrrDeviceSimulator& d) { d.MissReplies(10, 3); }, 0},
        {"silence at the very start", [](GrrDeviceSimulator& d) { d.MissReplies(0, 4); }, 0},
    };
    // Each case builds its own folder, host, writer, exchange and simulator instead of using the
    // fixture's, so no reply, timer or file carries over between cases.
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        RecordingHost faultHost(folder.path());
        GTPRRDatafile faultWriter;
        GTPRRBlockExchange faultExchange(faultHost, faultWriter);
        faultHost.exchange = &faultExchange;
        const std::vector<GrrSession> sessions = threeSessions();
        GrrDeviceSimulator device(sessions);
        faultHost.device = &device;
        // Faults are set before the run because runDownload calls PortOpened and takes the
        // logger's first output at once.
        c.inject(device);

        ASSERT_TRUE(runDownload(faultExchange, faultHost, device, c.chunkSize)) << "stalled";

        EXPECT_TRUE(faultExchange.IsComplete());
        EXPECT_TRUE(faultHost.failures.isEmpty()) << faultHost.failures.join(' ').toStdString();
        ASSERT_EQ(faultHost.saved.size(), sessions.size());
        for (size_t i = 0; i < sessions.size(); ++i) {
            EXPECT_EQ(fileContents(faultHost.saved[i]), sessions[i].fileBytes()) << "session " << i;
        }
        // Exactly three files: recovery must leave no partial or duplicate file behind.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 3);
    }
}

TEST_F(ExchangeTest, LoggerFallingSilentMidSessionEndsWithAMessageAndKeepsOnlyFinishedFiles) {
    const std::vector<GrrSession> sessions = threeSessions();
    GrrDeviceSimulator device(sessions);
    host.device = &device;
    // From block 5 of the third session, a sample block, the logger misses every reply, so the
    // timer keeps firing until the exchange gives up.
    device.MissReplies(device.BlockIndex(2, 5), 100000);

    ASSERT_TRUE(runDownload(exchange, host, device));

    EXPECT_TRUE(exchange.IsStopped());
    ASSERT_EQ(host.failures.size(), 1);
    EXPECT_TRUE(host.failures[0].contains("stopped answering"));
    // The third session was only part way through, so only the two finished files remain and none
    // for it.
    EXPECT_EQ(filesInFolder(), (QStringList{"Run 1 Track.grr", "Run 2 Track.grr"}));
    EXPECT_EQ(host.timeout, -1);
}

// The logger announced more sample blocks than it sends: its end block is dropped and the session can never
// end, which must come to a message rather than a wait without end.
TEST_F(ExchangeTest, SessionShortOfItsAnnouncedSamplesEndsWithAMessage) {
    std::vector<GrrSession> sessions = threeSessions();
    sessions.resize(1);
    // The info block claims 6 samples while only 5 are sent. End blocks that arrive while samples
    // are still due are dropped, so the session cannot end by itself.
    sessions[0].infoSampleCount = uint16_t(sessions[0].samples.size() + 1);
    GrrDeviceSimulator device(sessions);
    host.device = &device;

    // A true result here has to come from IsStopped, since runDownload answers false on a stall.
    ASSERT_TRUE(runDownload(exchange, host, device)) << "stalled";

    EXPECT_TRUE(exchange.IsStopped());
    EXPECT_EQ(host.failures.size(), 1);
    EXPECT_TRUE(filesInFolder().isEmpty());
}

TEST_F(ExchangeTest, SilentLoggerBeforeTheDownloadStartsIsAskedEveryTwoSecondsWithoutEnd) {
    const std::vector<GrrSession> sessions = threeSessions();
    GrrDeviceSimulator device(sessions);
    // With no device attached, replies go nowhere. Each timeout sends one more '-' and re-arms
    // kNakTimeout, so 20 timeouts plus PortOpened's '-' give 21, and the exchange never stops
    // before a session starts.
    exchange.PortOpened();
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(host.timeout, GTPRRBlockExchange::kNakTimeout);
        exchange.ReplyTimedOut();
    }
    EXPECT_EQ(host.replies, QByteArray(21, '-'));
    EXPECT_FALSE(exchange.IsStopped());
}

// Feeds blocks by hand, the replies collected in the host.
class HandFedExchangeTest : public ExchangeTest {
protected:
    // Two default samples and two sessions left, so the end block of this session never completes
    // the download.
    GrrSession session = [] {
        GrrSession s;
        s.name = "Hand";
        s.secondName = "Fed";
        s.samples.resize(2);
        s.sessionsLeft = 2;
        return s;
    }();

    void feed(const QByteArray& bytes) { exchange.DataAvailable(bytes); }
    // Brings the exchange to where samples are due: PortOpened's '-', then start, header and info
    // each accepted, with naming done at once. Replies are then cleared so each test sees only its
    // own.
    void feedUpToSamples() {
        exchange.PortOpened();
        feed(session.startBlock());
        feed(session.headerBlock());
        feed(session.infoBlock());
        host.replies.clear();
    }
};

TEST_F(HandFedExchangeTest, TwoBlocksInOneReadAreHandledOneAtATimeAndTheSecondWaitsUnderTheTimer) {
    exchange.PortOpened();
    // Only the start block is handled from this read. The header, 259 bytes, stays buffered under
    // the timer, and a later empty read handles it and passes its bytes to NameSessionFile.
    feed(session.startBlock() + session.headerBlock());
    EXPECT_EQ(host.replies, "-+");
    EXPECT_EQ(exchange.BufferedBytes(), 259);
    EXPECT_EQ(host.timeout, GTPRRBlockExchange::kNakTimeout) << "waiting bytes must not wait for good";
    feed(QByteArray());
    EXPECT_EQ(host.replies, "-++");
    EXPECT_EQ(host.pendingHeader, session.headerBlock());
}

TEST_F(HandFedExchangeTest, EndBlockAndNextStartBlockInOneReadAreBothHandledWithOneReply) {
    feedUpToSamples();
    feed(session.sampleBlock(0));
    feed(session.sampleBlock(1));
    host.replies.clear();
    // The end block saves the session and the start block in the same read opens the next one
    // (starts becomes 2), yet only one '+' is sent.
    feed(GrrDeviceSimulator::EndBlock() + session.startBlock());
    EXPECT_EQ(host.replies, "+");
    EXPECT_EQ(host.saved.size(), 1u);
    EXPECT_EQ(host.starts, 2);
    EXPECT_EQ(fileContents(host.saved[0]), session.fileBytes());
}

TEST_F(HandFedExchangeTest, BadChecksumDropsTheWholeBufferWithOneNak) {
    exchange.PortOpened();
    QByteArray bad = session.startBlock();
    // Flipping a bit of byte 3 breaks the checksum. The good block behind it in the same read is
    // discarded too, so one '-' follows PortOpened's, the buffer is empty and no session starts.
    bad[3] = char(bad[3] ^ 1);
    feed(bad + session.startBlock());
    EXPECT_EQ(host.replies, "--");
    EXPECT_EQ(exchange.BufferedBytes(), 0);
    EXPECT_EQ(host.timeout, GTPRRBlockExchange::kNakTimeout);
    EXPECT_FALSE(exchange.IsInSession());
}

TEST_F(HandFedExchangeTest, RepeatedBlockIsAcceptedAgainButNotWrittenOrCountedTwice) {
    feedUpToSamples();
    feed(session.sampleBlock(0));
    // A repeat of sample 0 still gets '+', as the logger resends when a '+' is lost, but it is
    // counted and written only once.
    feed(session.sampleBlock(0));
    EXPECT_EQ(host.replies, "++");
    EXPECT_EQ(host.samplesReceived, 1);
    feed(session.sampleBlock(1));
    feed(GrrDeviceSimulator::EndBlock());
    ASSERT_EQ(host.saved.size(), 1u);
    EXPECT_EQ(fileContents(host.saved[0]), session.fileBytes());
}

TEST_F(HandFedExchangeTest, UnexpectedBlockWaitsUnansweredUntilTheTimerAsksAgain) {
    feedUpToSamples();
    // Sample 1 before sample 0 is out of order. It gets no reply and stays buffered until
    // ReplyTimedOut sends '-' and empties the buffer.
    feed(session.sampleBlock(1));
    EXPECT_EQ(host.replies, "");
    EXPECT_EQ(host.timeout, GTPRRBlockExchange::kNakTimeout);
    exchange.ReplyTimedOut();
    EXPECT_EQ(host.replies, "-");
    EXPECT_EQ(exchange.BufferedBytes(), 0);
}

TEST_F(HandFedExchangeTest, EndBlockWhileSamplesAreDueIsDroppedAndTheSessionGoesOn) {
    feedUpToSamples();
    feed(session.sampleBlock(0));
    // An end block arriving while sample 1 is still due gets no reply and saves nothing; the
    // session then goes on and ends normally.
    feed(GrrDeviceSimulator::EndBlock());
    EXPECT_TRUE(host.saved.empty());
    EXPECT_EQ(host.replies, "+");
    feed(session.sampleBlock(1));
    feed(GrrDeviceSimulator::EndBlock());
    ASSERT_EQ(host.saved.size(), 1u);
    EXPECT_EQ(fileContents(host.saved[0]), session.fileBytes());
}

TEST_F(HandFedExchangeTest, AfterTheLastSessionNothingMoreInTheSameReadIsHandled) {
    // With one session left, the end block completes the download, and the start block behind it
    // gets no '+' and opens no session.
    session.sessionsLeft = 1;
    feedUpToSamples();
    feed(session.sampleBlock(0));
    feed(session.sampleBlock(1));
    host.replies.clear();
    feed(GrrDeviceSimulator::EndBlock() + session.startBlock());
    EXPECT_TRUE(exchange.IsComplete());
    EXPECT_EQ(host.replies, "");
    EXPECT_EQ(host.starts, 1);
}

TEST_F(HandFedExchangeTest, StrayEndBlockBeforeAnySessionOnlyResets) {
    exchange.PortOpened();
    // An end block with no open session resets the exchange and ends handling of this read,
    // leaving the start block buffered; the next read, even an empty one, starts the session.
    feed(GrrDeviceSimulator::EndBlock() + session.startBlock());
    EXPECT_TRUE(host.saved.empty());
    EXPECT_EQ(host.starts, 0) << "handling stops after an end block that finished nothing";
    feed(QByteArray());
    EXPECT_EQ(host.starts, 1);
}

// While the user is asked for the file, the logger waits: what arrives is held, no timer runs, and the
// session goes on from the held bytes once the file is named.
TEST_F(HandFedExchangeTest, DataArrivingWhileTheFileIsBeingNamedWaitsForTheName) {
    // While naming is deferred the timer stays off after the header. The info block is held
    // without a reply or an announcement until NamePending sends its '+' and announces the
    // session.
    host.nameAtOnce = false;
    exchange.PortOpened();
    feed(session.startBlock());
    feed(session.headerBlock());
    EXPECT_EQ(host.timeout, -1);
    feed(session.infoBlock());
    EXPECT_EQ(host.replies, "-++");
    EXPECT_EQ(host.timeout, -1);
    EXPECT_TRUE(host.announced.empty());

    host.NamePending();

    EXPECT_EQ(host.replies, "-+++");
    EXPECT_EQ(host.announced.size(), 1u);
    feed(session.sampleBlock(0));
    feed(session.sampleBlock(1));
    feed(GrrDeviceSimulator::EndBlock());
    ASSERT_EQ(host.saved.size(), 1u);
    EXPECT_EQ(fileContents(host.saved[0]), session.fileBytes());
}

TEST_F(HandFedExchangeTest, NamingAnsweredLaterWithNothingHeldRestartsTheReplyTimer) {
    host.nameAtOnce = false;
    exchange.PortOpened();
    feed(session.startBlock());
    feed(session.headerBlock());
    // If naming is answered with nothing held, the timer is re-armed at kAckTimeout rather than
    // left off.
    host.NamePending();
    EXPECT_EQ(host.timeout, GTPRRBlockExchange::kAckTimeout);
}

// A writer whose files never reach the disk.
class FailingWriter final : public GTPRRDatafileIntf {
public:
    int cancels = 0;
    void CancelSave() override { ++cancels; }
    // An empty FolderItem from FinishSave is what makes every save fail here.
    FolderItem FinishSave(int32_t) override { return {}; }
    QString GetExtension() const override { return QStringLiteral(".grr"); }
    void SetSaveFolderItem(const FolderItem&) override {}
    void WriteBlock(const QByteArray&) override {}
};

TEST_F(HandFedExchangeTest, FileThatFailedToWriteIsNeverCountedAndEndsTheDownloadWithAMessage) {
    FailingWriter failing;
    GTPRRBlockExchange failingExchange(host, failing);
    host.exchange = &failingExchange;
    failingExchange.PortOpened();
    for (const QByteArray& block : session.deviceBlocks()) {
        failingExchange.DataAvailable(block);
    }
    failingExchange.DataAvailable(GrrDeviceSimulator::EndBlock());

    EXPECT_TRUE(host.saved.empty());
    ASSERT_EQ(host.failures.size(), 1);
    EXPECT_TRUE(host.failures[0].contains("Hand Fed.grr"));
    EXPECT_TRUE(failingExchange.IsStopped());
    // The failed save is not counted, so the two sessions from the start block remain, and the
    // message names the file that would have been written.
    EXPECT_EQ(failingExchange.RemainingDataSessions(), 2);
    failingExchange.DataAvailable(session.startBlock());
    // The five '+' are for start, header, info and the two samples; the start block fed after
    // stopping gets nothing.
    EXPECT_EQ(host.replies.count('+'), 5) << "nothing is answered once stopped";
}

TEST_F(HandFedExchangeTest, StopDropsThePartialFileAndIgnoresLaterData) {
    feedUpToSamples();
    feed(session.sampleBlock(0));
    // Stop discards the file written so far and turns the timer off. The later sample gets no
    // reply, so only sample 0's '+' stands.
    exchange.Stop();
    feed(session.sampleBlock(1));
    EXPECT_TRUE(filesInFolder().isEmpty());
    EXPECT_EQ(host.replies, "+");
    EXPECT_EQ(host.timeout, -1);
}

} // namespace
