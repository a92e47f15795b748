#include "ReaderTestSupport.h"

#include "ScopedPrefs.h"
#include "data/DataException.h"
#include "fixtures/GrrFixture.h"
#include "fixtures/TextFixtures.h"
#include "readers/DeviceReaders.h"

#include <QDirIterator>
#include <gtest/gtest.h>

namespace {

// One small valid file of each device format, in the order of the reader search; the
// text formats end their lines as asked.
QList<QByteArray> sampleFiles(LineEnd end = LineEnd::LF) {
    GtpExportFixture gtp;
    gtp.dataLines << "0.00,3000,0.10,0.00"
                  << "0.05,3100,0.20,0.01"
                  << "0.10,3200,0.25,0.02";
    GrrSession grr;
    grr.samples = {{100, 0, 1000, 3000}, {200, 10, 1000, 3100}, {250, 20, 1000, 3200}};
    EdelbrockFixture edelbrock;
    edelbrock.dataLines << EdelbrockFixture::dataLine(3000, 10, 0.1, 0)
                        << EdelbrockFixture::dataLine(3100, 11, 0.2, 0);
    TraqmateFixture traqmate;
    traqmate.dataLines << TraqmateFixture::csvLine(0, 10) << TraqmateFixture::csvLine(0, 12);
    GtacFixture gtac;
    gtac.accelRows << "0.000,3000,0.100,0.000"
                   << "0.050,3100,0.200,0.010"
                   << "0.100,3200,0.250,0.020";
    return {joinLines(gtp.lines(), end), grr.fileBytes(), joinLines(edelbrock.lines(), end),
            joinLines(traqmate.lines(), end), joinLines(gtac.lines(), end)};
}

// Each text format with the first letter of a line its reader looks for dropped: a
// file that comes close to a format but is not it, which no reader may take.
QList<QByteArray> nearMisses() {
    const QList<QByteArray> files = sampleFiles();
    const std::pair<int, int> fileAndLine[] = {{0, 0}, {2, 0}, {3, 0}, {4, 9}};
    QList<QByteArray> changed;
    for (const auto& [f, line] : fileAndLine) {
        QList<QByteArray> lines = files[f].split('\n');
        lines[line].remove(0, 1);
        changed << lines.join('\n');
    }
    return changed;
}

// Tests and, when recognised, loads the file with the reader. Only a DataException may
// come out of a load; nothing may come out of a test.
bool testAndLoad(AccelData& reader, const FolderItem& file) {
    bool cancelled = false;
    bool mine = false;
    EXPECT_NO_THROW(mine = reader.IsMyFile(file, cancelled)) << file.Name().toStdString();
    EXPECT_FALSE(cancelled);
    if (mine) {
        try {
            reader.ReadFile(file);
            EXPECT_GE(reader.SamplesPerSecond(), 1.0);
            EXPECT_GT(reader.RawSampleCount(), 0);
        } catch (const DataException& e) {
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
    return mine;
}

} // namespace

TEST(AllReaders, EachReaderTakesOnlyItsOwnFormatWhateverTheLineEnds) {
    ScopedPrefs prefs;
    const std::vector<AccelDataFactory> factories = DeviceReaderFactories();
    for (LineEnd end : {LineEnd::LF, LineEnd::CRLF, LineEnd::CR}) {
        const QList<QByteArray> files = sampleFiles(end);
        ASSERT_EQ(factories.size(), size_t(files.size()));
        for (int f = 0; f < files.size(); ++f) {
            TempFile file(files[f]);
            for (size_t r = 0; r < factories.size(); ++r) {
                auto reader = factories[r]();
                EXPECT_EQ(testAndLoad(*reader, file.item()), size_t(f) == r)
                    << "file " << f << ", reader " << r << ", line end " << int(end);
            }
        }
    }
    for (const QByteArray& nearMiss : nearMisses()) {
        TempFile file(nearMiss);
        for (const AccelDataFactory& factory : factories) {
            EXPECT_FALSE(testAndLoad(*factory(), file.item())) << nearMiss.left(40).constData();
        }
    }
}

TEST(AllReaders, AFileGoneBetweenTestAndLoadGivesAMessage) {
    ScopedPrefs prefs;
    const QList<QByteArray> files = sampleFiles();
    const std::vector<AccelDataFactory> factories = DeviceReaderFactories();
    for (size_t r = 0; r < factories.size(); ++r) {
        TempFile file(files[qsizetype(r)]);
        auto reader = factories[r]();
        bool cancelled = false;
        ASSERT_TRUE(reader->IsMyFile(file.item(), cancelled)) << "reader " << r;
        QFile::remove(file.item().AbsolutePath());
        EXPECT_THROW(reader->ReadFile(file.item()), DataException) << "reader " << r;
    }
}

TEST(AllReaders, EveryTruncatedTextFileIsRefusedOrReadWithoutACrash) {
    ScopedPrefs prefs;
    const QList<QByteArray> files = sampleFiles();
    const std::vector<AccelDataFactory> factories = DeviceReaderFactories();
    TempFile file({});
    for (int f : {0, 2, 3, 4}) {
        const QByteArray& bytes = files[f];
        for (qsizetype length = 0; length <= bytes.size(); ++length) {
            file.rewrite(bytes.left(length));
            auto reader = factories[size_t(f)]();
            testAndLoad(*reader, file.item());
        }
    }
}

TEST(AllReaders, RealFilesOfOtherProgramsAreRefusedWithoutACrash) {
    ScopedPrefs prefs;
    QDirIterator files(QStringLiteral(VELMORA_REALDATA_DIR), QDir::Files, QDirIterator::Subdirectories);
    int seen = 0;
    while (files.hasNext()) {
        const FolderItem file(files.next());
        ++seen;
        for (const AccelDataFactory& factory : DeviceReaderFactories()) {
            auto reader = factory();
            // The Traqmate-like export of another logger writes its header without the
            // blanks after the commas, so no reader takes any of these files.
            EXPECT_FALSE(testAndLoad(*reader, file)) << file.AbsolutePath().toStdString();
        }
    }
    EXPECT_GT(seen, 0) << "the real data folder is missing";
}

// A text file may state any sample rate; the largest ones saturate at the largest Int32,
// and the closing steps must still do their arithmetic on it without overflow.
TEST(AllReaders, AnAbsurdSampleRateIsReadWithoutOverflow) {
    ScopedPrefs prefs;
    const QByteArray rate = "1e12";
    GtpExportFixture gtp;
    gtp.samplesPerSecond = rate;
    gtp.dataLines << "0.00,3000,0.10,0.00"
                  << "0.05,3100,0.30,0.12";
    EdelbrockFixture edelbrock;
    edelbrock.logRate = rate;
    edelbrock.dataLines << EdelbrockFixture::dataLine(3000, 10, 0.1, 0)
                        << EdelbrockFixture::dataLine(3100, 11, 0.3, 0.12);
    TraqmateFixture traqmate;
    traqmate.samplesPerSecond = rate;
    traqmate.dataLines << TraqmateFixture::csvLine(0, 10) << TraqmateFixture::csvLine(1, 12);
    const std::vector<AccelDataFactory> factories = DeviceReaderFactories();
    const std::pair<size_t, QByteArray> files[] = {
        {0, joinLines(gtp.lines())}, {2, joinLines(edelbrock.lines())}, {3, joinLines(traqmate.lines())}};
    for (const auto& [r, bytes] : files) {
        TempFile file(bytes);
        auto reader = factories[r]();
        ASSERT_TRUE(testAndLoad(*reader, file.item())) << "reader " << r;
        EXPECT_EQ(reader->SamplesPerSecond(), 2147483647.0) << "reader " << r;
    }
}

namespace {

// Bytes this process has read through system calls so far.
qint64 bytesReadSoFar() {
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:")) {
            return line.mid(6).trimmed().toLongLong();
        }
    }
    return -1;
}

// What testing the file costs in bytes read.
qint64 bytesReadToTest(AccelData& reader, const FolderItem& file, bool& mine) {
    bool cancelled = false;
    const qint64 before = bytesReadSoFar();
    mine = reader.IsMyFile(file, cancelled);
    return bytesReadSoFar() - before;
}

} // namespace

// A test reads what it needs to answer, not the file: each format followed by 64 MB
// (a sparse file, so writing it costs nothing), and files that are no device's.
TEST(AllReaders, ATestReadsOnlyWhatItNeeds) {
    ScopedPrefs prefs;
    constexpr qint64 kTail = 64 << 20;
    constexpr qint64 kMostRead = 1 << 20;
    ASSERT_GE(bytesReadSoFar(), 0) << "no read count for this process";
    const std::vector<AccelDataFactory> factories = DeviceReaderFactories();
    const QList<QByteArray> files = sampleFiles();
    TempFile file({});
    auto withTail = [&file](const QByteArray& head) {
        file.rewrite(head);
        QFile grown(file.item().AbsolutePath());
        grown.open(QIODevice::ReadWrite);
        grown.resize(head.size() + kTail);
    };
    for (size_t r = 0; r < factories.size(); ++r) {
        withTail(files[qsizetype(r)]);
        bool mine = false;
        EXPECT_LT(bytesReadToTest(*factories[r](), file.item(), mine), kMostRead) << "reader " << r;
        EXPECT_TRUE(mine) << "reader " << r;
    }
    // A datafile header that claims to fill the file: only its head is read.
    QByteArray claimsAll = files[1];
    putInt32(claimsAll, kGrrHeaderLengthOffset, int32_t(kTail));
    withTail(claimsAll);
    bool mine = false;
    EXPECT_LT(bytesReadToTest(*factories[1](), file.item(), mine), kMostRead);
    // The readers that look at a file's head only leave a long file that is no device's.
    withTail("junk\n");
    for (size_t r = 0; r + 1 < factories.size(); ++r) {
        EXPECT_LT(bytesReadToTest(*factories[r](), file.item(), mine), kMostRead) << "reader " << r;
        EXPECT_FALSE(mine);
    }
}
