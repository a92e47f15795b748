/*
 * Checks the writer that assembles a session datafile from the blocks a device sends, and checks
 * that the reader accepts what it writes. Blocks arrive through WriteBlock and the target through
 * SetSaveFolderItem, which may come after the first blocks. A session ends either with FinishSave,
 * which returns the written item or a null one, or with CancelSave, which drops everything. The
 * same writer object is reused across sessions. Byte-for-byte equality with the fixture's
 * fileBytes() ties the writer to the reader tests, and RecordOf and Trailer are also checked on
 * their own.
 */
#include "ReaderTestSupport.h"
#include "support/FileSizeLimit.h"

#include "fixtures/GrrFixture.h"
#include "readers/gtechpro/GTPRRAccelData.h"
#include "readers/gtechpro/GTPRRBlockReading.h"
#include "readers/gtechpro/GTPRRDatafile.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Three samples with distinct x, y and RPM, so that a mix-up between samples or axes shows.
GrrSession threeSamples() {
    GrrSession s;
    s.samples = {{100, -200, 1000, 2500}, {300, 50, 990, 2600}, {-40, 10, 1010, 2700}};
    return s;
}

// Reads the written file whole; a file that will not open reads as empty bytes and fails the
// comparisons that follow.
QByteArray contents(const FolderItem& item) {
    QFile file(item.AbsolutePath());
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Feeds a session to the writer the way the download does: the start and header
// blocks before the file is named, the rest after.
FolderItem writeSession(GTPRRDatafile& writer, const GrrSession& session, const FolderItem& target) {
    const std::vector<QByteArray> blocks = session.deviceBlocks();
    writer.WriteBlock(blocks[0]);
    writer.WriteBlock(blocks[1]);
    writer.SetSaveFolderItem(target);
    for (size_t i = 2; i < blocks.size(); ++i) {
        writer.WriteBlock(blocks[i]);
    }
    return writer.FinishSave(int32_t(session.samples.size()));
}

} // namespace

TEST(GTPRRDatafile, WritesTheSessionByteForByte) {
    QTemporaryDir dir;
    GTPRRDatafile writer;
    // One writer serves both passes, so the second also proves that FinishSave leaves it ready for
    // another session; 0 samples give 679 bytes and 3 give 679 + 51 = 730.
    for (size_t n : {0u, 3u}) {
        GrrSession session = threeSamples();
        session.samples.resize(n);
        const FolderItem written = writeSession(writer, session, FolderItem(dir.filePath("run.grr")));
        ASSERT_FALSE(written.IsNull());
        const QByteArray bytes = contents(written);
        EXPECT_EQ(bytes.size(), 679 + 17 * qsizetype(n));
        EXPECT_EQ(bytes, session.fileBytes()) << n << " samples";
        // Removing the file keeps the second pass from finding run.grr taken and writing run 1.grr
        // instead.
        QFile::remove(written.AbsolutePath());
    }
}

TEST(GTPRRDatafile, TheFileItWritesReadsBackAsTheSession) {
    QTemporaryDir dir;
    GTPRRDatafile writer;
    const GrrSession session = threeSamples();
    const FolderItem written = writeSession(writer, session, FolderItem(dir.filePath("run.grr")));
    GTPRRAccelData data;
    bool cancelled = false;
    ASSERT_TRUE(data.IsMyFile(written, cancelled));
    data.ReadFile(written);
    ASSERT_EQ(data.RawSampleCount(), 3);
    for (int i = 0; i < 3; ++i) {
        // With the fixture's default mounting and ranges a reading of 1000 is 1 g, so the first
        // sample's x of 100 gives 0.1 longitudinal and its y of -200 gives 0.2 lateral once the
        // sign is reversed.
        EXPECT_NEAR(rawSample(data, i).LongG(), session.samples[size_t(i)].x / 1000.0, 1e-12);
        EXPECT_NEAR(rawSample(data, i).LatG(), -session.samples[size_t(i)].y / 1000.0, 1e-12);
        EXPECT_EQ(rawSample(data, i).RPM(), session.samples[size_t(i)].rpm);
    }
}

// The fixture seals its blocks with its own implementation of the device checksum; the
// reader must accept each of them and notice any single changed bit in any byte.
TEST(GTPRRDatafile, TheReaderChecksEveryByteOfABlock) {
    const std::vector<QByteArray> blocks = threeSamples().deviceBlocks();
    // Starts at block 1, so the start block is not held to the checksum; flipping the lowest and
    // then the highest bit of every byte, the checksum bytes included, must break the match.
    for (size_t b = 1; b < blocks.size(); ++b) {
        const QByteArray& block = blocks[b];
        EXPECT_TRUE(blockChecksumMatches(block)) << "block " << b;
        for (qsizetype i = 0; i < block.size(); ++i) {
            for (int bit : {0, 7}) {
                QByteArray changed = block;
                changed[i] = char(changed[i] ^ (1 << bit));
                ASSERT_FALSE(blockChecksumMatches(changed))
                    << "block " << b << ", byte " << i << ", bit " << bit;
            }
        }
    }
    EXPECT_EQ(uint8_t(threeSamples().startBlock()[4]), 0x55);
}

TEST(GTPRRDatafile, RecordsAddTheVersionTextAndTheSampleCountOnlyWhereDue) {
    const GrrSession session = threeSamples();
    // A header record is a four-byte prefix followed by the block, with the version text after 4 +
    // 259 bytes; only the info record gains the sample count, here 77 as its last four bytes, most
    // significant first; a sample record is 17 bytes, and a one-byte block is only prefixed,
    // giving 5.
    const QByteArray header = GTPRRDatafile::RecordOf(session.headerBlock());
    EXPECT_EQ(header.left(4), QByteArray("\0\0\x01\x14", 4));
    EXPECT_EQ(header.mid(4 + 259), "PASSVERSION2.0 RR");
    GrrSession counted = session;
    counted.infoSampleCount = 77;
    EXPECT_EQ(GTPRRDatafile::RecordOf(counted.infoBlock()).right(4), QByteArray("\0\0\0\x4D", 4));
    EXPECT_EQ(GTPRRDatafile::RecordOf(session.sampleBlock(0)).size(), 17);
    EXPECT_EQ(GTPRRDatafile::RecordOf(QByteArray(1, '\x02')).size(), 5) << "a block too short for its number";
}

TEST(GTPRRDatafile, TheTrailerKeepsItsFixedNotes) {
    // The trailer has a fixed size and a four-byte prefix, and its notes end lines with carriage
    // returns, never line feeds; the count passed in, 5, appears twice as four-byte values from
    // offset 362.
    const QByteArray trailer = GTPRRDatafile::Trailer(5);
    EXPECT_EQ(trailer.size(), kGrrTrailerSize);
    EXPECT_EQ(trailer.left(4), QByteArray("\0\0\0\xA7", 4));
    EXPECT_TRUE(trailer.mid(4, 167).startsWith("Race Date: 0 2005  8:01:06 AM\rVehicle Name:\t\r"));
    EXPECT_FALSE(trailer.contains('\n'));
    EXPECT_EQ(trailer.mid(362, 9), QByteArray("\0\0\0\x05\0\0\0\x05\0", 9));
}

TEST(GTPRRDatafile, ATakenNameGetsTheNextFreeNumber) {
    QTemporaryDir dir;
    // Opening for writing creates empty files, so run.grr and run 1.grr are taken; the writer
    // moves on to run 2.grr and leaves the existing run.grr empty rather than overwriting it.
    QFile(dir.filePath("run.grr")).open(QIODevice::WriteOnly);
    QFile(dir.filePath("run 1.grr")).open(QIODevice::WriteOnly);
    GTPRRDatafile writer;
    const FolderItem written = writeSession(writer, threeSamples(), FolderItem(dir.filePath("run.grr")));
    EXPECT_EQ(written.Name(), "run 2.grr");
    EXPECT_EQ(QFileInfo(dir.filePath("run.grr")).size(), 0);
}

TEST(GTPRRDatafile, ASecondTargetInOneSessionIsIgnored) {
    QTemporaryDir dir;
    GTPRRDatafile writer;
    // The first target holds for the session: FinishSave(0) with no blocks still reports
    // first.grr, and the second name is never created.
    writer.SetSaveFolderItem(FolderItem(dir.filePath("first.grr")));
    writer.SetSaveFolderItem(FolderItem(dir.filePath("second.grr")));
    EXPECT_EQ(writer.FinishSave(0).Name(), "first.grr");
    EXPECT_FALSE(QFile::exists(dir.filePath("second.grr")));
}

TEST(GTPRRDatafile, CancellingLeavesNoFileAndAFreshWriter) {
    QTemporaryDir dir;
    GTPRRDatafile writer;
    const GrrSession session = threeSamples();
    // The target is named between the start and header blocks, so a file may already exist when
    // the cancel comes; the folder must end empty. The second cancel, after a stale block with no
    // target, must also clear it, since the next session has to come out byte-identical.
    writer.WriteBlock(session.startBlock());
    writer.SetSaveFolderItem(FolderItem(dir.filePath("dropped.grr")));
    writer.WriteBlock(session.headerBlock());
    writer.CancelSave();
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    writer.WriteBlock(QByteArray("stale"));
    writer.CancelSave();
    const FolderItem next = writeSession(writer, session, FolderItem(dir.filePath("next.grr")));
    EXPECT_EQ(contents(next), session.fileBytes());
}

TEST(GTPRRDatafile, NothingWrittenMeansNoFileIsReported) {
    GTPRRDatafile writer;
    // FinishSave reports a null item both when no target was ever given and when the target lies
    // in a missing folder under /proc; a null FolderItem as target throws NilObjectException.
    writer.WriteBlock(threeSamples().startBlock());
    EXPECT_TRUE(writer.FinishSave(0).IsNull()) << "no target named";
    writer.SetSaveFolderItem(FolderItem(QStringLiteral("/proc/velmora-no-such-folder/run.grr")));
    writer.WriteBlock(threeSamples().headerBlock());
    EXPECT_TRUE(writer.FinishSave(0).IsNull()) << "target could not be created";
    EXPECT_THROW(writer.SetSaveFolderItem(FolderItem()), NilObjectException);
}

TEST(GTPRRDatafile, AFullDiskLeavesNoFileAndReportsNone) {
    QTemporaryDir dir;
    GTPRRDatafile writer;
    const GrrSession session = threeSamples();
    // diskFull caps written files at 64 bytes while it lives, far below the 730 this session
    // needs, so the write fails; the writer must then leave no partial file and return a null
    // item.
    const FileSizeLimit diskFull(64);
    EXPECT_TRUE(writeSession(writer, session, FolderItem(dir.filePath("run.grr"))).IsNull());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}
