/*
 * Tests UpdateArchive::Unpack, which extracts a zip into the folder beside it and either returns
 * an Outcome or throws IOException. The tests cover entry paths that would leave the folder,
 * links, and the two bounds: the size of any update, and the free space given by the caller. When
 * an unpack is refused or fails, everything it created or replaced is removed, while files it did
 * not touch stay. A last test compares FreeSpace, and the program's services lookup, with statvfs.
 */
#include "update/UpdateArchive.h"

#include "UpdateTestSupport.h"
#include "platform/RuntimeException.h"

#include "support/GTestPrinters.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/statvfs.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <ostream>
#include <utility>

namespace UpdateArchive {

// GoogleTest finds this by argument-dependent lookup in the UpdateArchive namespace, so a failed
// comparison prints the outcome's name. The array is indexed by the enum's value and must follow
// its order.
void PrintTo(Outcome outcome, std::ostream* out) {
    constexpr const char* kNames[] = {"Unpacked", "LargerThanAnUpdate", "LargerThanFreeSpace"};
    *out << kNames[static_cast<int>(outcome)];
}

} // namespace UpdateArchive

namespace {

class UpdateArchiveTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(folder())); }
    QString folder() const { return dir.path() + "/Updates"; }
    QString archive() const { return folder() + "/Velmora 2.1.zip"; }
    QByteArray read(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QStringList everything() const { return filesBelow(dir.path()); }
    UpdateArchive::Outcome unpack() const {
        // kRoomEnough is 1LL << 40 bytes, a terabyte, so only the size bound can refuse here.
        return UpdateArchive::Unpack(FolderItem(archive()), FolderItem(folder()), kRoomEnough);
    }

    static constexpr qint64 kRoomEnough = 1LL << 40;

    QTemporaryDir dir;
};

// A leading "./" is dropped, and a folder entry ("docs/") and a file in it both land under the
// folder.
TEST_F(UpdateArchiveTest, UnpacksFilesAndFoldersIntoTheArchivesFolder) {
    ASSERT_TRUE(writeZip(archive(), {{"Velmora 2.1.deb", "package bytes"},
                                     {"docs/"},
                                     {"docs/read me.txt", "notes"},
                                     {"./plain.txt", "dot slash"}}));
    EXPECT_EQ(unpack(), UpdateArchive::Outcome::Unpacked);
    EXPECT_EQ(read(folder() + "/Velmora 2.1.deb"), "package bytes");
    EXPECT_EQ(read(folder() + "/docs/read me.txt"), "notes");
    EXPECT_EQ(read(folder() + "/plain.txt"), "dot slash");
}

TEST_F(UpdateArchiveTest, NothingIsWrittenOutsideTheFolder) {
    const QString outside = dir.path() + "/outside";
    ASSERT_TRUE(QDir().mkpath(outside));
    // Escaping and absolute entries are skipped without failing the unpack. Link entries are not
    // made as links: "uplink" never appears, and "link" exists only as the plain folder made for
    // through.txt.
    ASSERT_TRUE(writeZip(archive(), {{"../escaped.txt", "x"},
                                     {"sub/../../escaped2.txt", "x"},
                                     {outside + "/absolute.txt", "x"},
                                     {"link", {}, outside},
                                     {"link/through.txt", "x"},
                                     {"uplink", {}, "../outside"},
                                     {"kept.txt", "kept"}}));
    EXPECT_EQ(unpack(), UpdateArchive::Outcome::Unpacked);
    EXPECT_EQ(everything(), QStringList({"Updates", "Updates/Velmora 2.1.zip", "Updates/kept.txt",
                                         "Updates/link", "Updates/link/through.txt", "outside"}));
    EXPECT_FALSE(QFileInfo(folder() + "/link").isSymLink());
}

// Unlike the archive's own link entries, a link already in the folder makes the unpack throw
// instead of writing through it.
TEST_F(UpdateArchiveTest, ALinkAlreadyInTheFolderIsNotWrittenThrough) {
    const QString outside = dir.path() + "/outside";
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_TRUE(QFile::link(outside, folder() + "/planted"));
    ASSERT_TRUE(writeZip(archive(), {{"planted/evil.txt", "x"}}));
    EXPECT_THROW(unpack(), IOException);
    EXPECT_FALSE(QFileInfo::exists(outside + "/evil.txt"));
}

// Before each case the folder is rebuilt with a fresh older.txt. What remains afterwards shows
// whether the refused unpack removed everything it wrote.
TEST_F(UpdateArchiveTest, AnUnpackPastItsBoundStopsAndLeavesNothingItWrote) {
    ASSERT_TRUE(writeZip(dir.path() + "/bomb.zip", {{"docs/"},
                                                    {"docs/read me.txt", "notes"},
                                                    {"older.txt", "replaced"},
                                                    {"Velmora 2.1.deb", QByteArray(1024 * 1024, '\0')}}));
    // Noise does not compress: it unpacks to about its own size.
    QByteArray noise(3000, '\0');
    // A fixed seed keeps the 3000 bytes of noise the same on every run.
    QRandomGenerator seeded(7);
    for (char& byte : noise) {
        byte = static_cast<char>(seeded.bounded(256));
    }
    ASSERT_TRUE(
        writeZip(dir.path() + "/plain.zip", {{"part 1", noise.left(1000)}, {"part 2", noise.mid(1000)}}));
    // 117 bytes whose 5-byte file says it is a gigabyte: libarchive extends the file to what it says.
    const QByteArray declaring = zipDeclaring("pkg.deb", "5 B\n!", 1U << 30);
    // Checks the size so that this case really tests a 117-byte archive.
    ASSERT_EQ(declaring.size(), 117);
    QFile declaringFile(dir.path() + "/declaring.zip");
    ASSERT_TRUE(declaringFile.open(QIODevice::WriteOnly) && declaringFile.write(declaring) == 117);
    declaringFile.close();
    // Each folder takes a block on disk, far more than its entry takes in the archive.
    std::vector<ZipEntry> folders;
    for (int i = 0; i < 1000; ++i) {
        folders.push_back({QString::number(i) + "/"});
    }
    ASSERT_TRUE(writeZip(dir.path() + "/folders.zip", folders));
    const struct {
        const char* name;
        QString archive;
        qint64 freeSpace;
        UpdateArchive::Outcome outcome;
        QStringList left;
    } cases[] = {
        // What it replaced goes too: it is no longer what was there.
        {"a megabyte from a few kilobytes",
         "bomb.zip",
         kRoomEnough,
         UpdateArchive::Outcome::LargerThanAnUpdate,
         {"Velmora 2.1.zip"}},
        {"a byte short of the free space",
         "plain.zip",
         2999,
         UpdateArchive::Outcome::LargerThanFreeSpace,
         {"Velmora 2.1.zip", "older.txt"}},
        {"a gigabyte declared by 117 bytes",
         "declaring.zip",
         kRoomEnough,
         UpdateArchive::Outcome::LargerThanAnUpdate,
         {"Velmora 2.1.zip", "older.txt"}},
        {"a thousand folders",
         "folders.zip",
         kRoomEnough,
         UpdateArchive::Outcome::LargerThanAnUpdate,
         {"Velmora 2.1.zip", "older.txt"}},
        {"exactly the free space",
         "plain.zip",
         3000,
         UpdateArchive::Outcome::Unpacked,
         {"Velmora 2.1.zip", "older.txt", "part 1", "part 2"}},
    };
    // The free-space limit includes its boundary: 3000 bytes of noise fit in 3000 free bytes but
    // not in 2999. Only the bomb removes older.txt, because it carries an entry of that name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder()));
        ASSERT_TRUE(QFile::copy(dir.path() + "/" + c.archive, archive()));
        QFile older(folder() + "/older.txt");
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("was here");
        older.close();
        EXPECT_EQ(UpdateArchive::Unpack(FolderItem(archive()), FolderItem(folder()), c.freeSpace), c.outcome);
        EXPECT_EQ(filesBelow(folder()), c.left);
    }
    // The last case leaves the unpacked parts in place, and together they must give back the noise
    // byte for byte.
    EXPECT_EQ(read(folder() + "/part 1") + read(folder() + "/part 2"), noise);
}

// "first/" and its file are made before the planted link makes the unpack throw. Both are removed
// again, and "planted" stays because it was there before.
TEST_F(UpdateArchiveTest, AnUnpackThatFailsHalfwayLeavesNothingItWrote) {
    const QString outside = dir.path() + "/outside";
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_TRUE(QFile::link(outside, folder() + "/planted"));
    ASSERT_TRUE(writeZip(archive(), {{"first/"}, {"first/one.txt", "1"}, {"planted/evil.txt", "x"}}));
    EXPECT_THROW(unpack(), IOException);
    EXPECT_EQ(filesBelow(folder()), QStringList({"Velmora 2.1.zip", "planted"}));
    EXPECT_TRUE(filesBelow(outside).isEmpty());
}

// Each case starts from a docs folder holding two old files, and a failing entry must leave them
// as they were.
TEST_F(UpdateArchiveTest, AnEntryThatFailsTakesWhatItMadeAndNothingThatWasThere) {
    const QString tooLong(300, 'n');
    const struct {
        const char* name;
        ZipEntry entry;
        QStringList left;
    } cases[] = {
        // libarchive cannot replace a folder that holds files with a file.
        {"a file where a folder is",
         {"docs", "x"},
         {"Velmora 2.1.zip", "docs", "docs/old1.txt", "docs/old2.txt"}},
        // libarchive makes the new folder before the file's name proves too long.
        {"a new folder, then a name too long",
         {"new/" + tooLong, "x"},
         {"Velmora 2.1.zip", "docs", "docs/old1.txt", "docs/old2.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder() + "/docs"));
        for (const char* name : {"/docs/old1.txt", "/docs/old2.txt"}) {
            QFile old(folder() + name);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(writeZip(archive(), {c.entry}));
        EXPECT_THROW(unpack(), IOException);
        EXPECT_EQ(filesBelow(folder()), c.left);
    }
}

// Bytes that begin like a zip but are no archive throw, and so does an archive path that does not
// exist.
TEST_F(UpdateArchiveTest, ADamagedOrMissingArchiveRaises) {
    QFile damaged(archive());
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("PK\x03\x04 this is no archive at all");
    damaged.close();
    EXPECT_THROW(unpack(), IOException);
    EXPECT_THROW(
        (void)UpdateArchive::Unpack(FolderItem(folder() + "/gone.zip"), FolderItem(folder()), kRoomEnough),
        IOException);
}

// The real lookups, the one the program's services use among them, against the system's own figure taken
// just before and just after: whatever else writes meanwhile, the figure lies between.
TEST_F(UpdateArchiveTest, TheFreeSpaceIsWhatTheDiskLeavesTheUser) {
    // The two lookups are checked alike, so the program's services are held to the same figure as
    // FreeSpace.
    const std::pair<const char*, std::function<qint64(const FolderItem&)>> lookups[] = {
        {"UpdateArchive::FreeSpace", &UpdateArchive::FreeSpace},
        {"the program's services", UpdateServices::Program().freeSpace},
    };
    auto available = [this] {
        struct statvfs disk {};
        EXPECT_EQ(statvfs(folder().toLocal8Bit().constData(), &disk), 0);
        // f_bavail counts the blocks an unprivileged user may still use, and f_frsize gives their
        // size, so the product is bytes left to the user.
        return static_cast<qint64>(disk.f_bavail) * static_cast<qint64>(disk.f_frsize);
    };
    constexpr qint64 kSlack = 1024 * 1024;
    for (const auto& [name, lookup] : lookups) {
        SCOPED_TRACE(name);
        const qint64 before = available();
        const qint64 freeSpace = lookup(FolderItem(folder()));
        const qint64 after = available();
        // The largest qint64 would mean the free space is unknown, which must not happen on this
        // disk.
        EXPECT_NE(freeSpace, std::numeric_limits<qint64>::max()) << "the free space is known here";
        // Allows 1 MiB of slack on either side for writes by other processes between the three
        // readings.
        EXPECT_GE(freeSpace, std::min(before, after) - kSlack);
        EXPECT_LE(freeSpace, std::max(before, after) + kSlack);
    }
}

} // namespace
