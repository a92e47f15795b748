#include "update/UpdateArchive.h"

#include "UpdateTestSupport.h"
#include "platform/RuntimeException.h"

#include "support/GTestPrinters.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

    QTemporaryDir dir;
};

TEST_F(UpdateArchiveTest, UnpacksFilesAndFoldersIntoTheArchivesFolder) {
    ASSERT_TRUE(writeZip(archive(), {{"Velmora 2.1.deb", "package bytes"},
                                     {"docs/"},
                                     {"docs/read me.txt", "notes"},
                                     {"./plain.txt", "dot slash"}}));
    UpdateArchive::Unpack(FolderItem(archive()), FolderItem(folder()));
    EXPECT_EQ(read(folder() + "/Velmora 2.1.deb"), "package bytes");
    EXPECT_EQ(read(folder() + "/docs/read me.txt"), "notes");
    EXPECT_EQ(read(folder() + "/plain.txt"), "dot slash");
}

TEST_F(UpdateArchiveTest, NothingIsWrittenOutsideTheFolder) {
    const QString outside = dir.path() + "/outside";
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_TRUE(writeZip(archive(), {{"../escaped.txt", "x"},
                                     {"sub/../../escaped2.txt", "x"},
                                     {outside + "/absolute.txt", "x"},
                                     {"link", {}, outside},
                                     {"link/through.txt", "x"},
                                     {"uplink", {}, "../outside"},
                                     {"kept.txt", "kept"}}));
    UpdateArchive::Unpack(FolderItem(archive()), FolderItem(folder()));
    EXPECT_EQ(everything(), QStringList({"Updates", "Updates/Velmora 2.1.zip", "Updates/kept.txt",
                                         "Updates/link", "Updates/link/through.txt", "outside"}));
    EXPECT_FALSE(QFileInfo(folder() + "/link").isSymLink());
}

TEST_F(UpdateArchiveTest, ALinkAlreadyInTheFolderIsNotWrittenThrough) {
    const QString outside = dir.path() + "/outside";
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_TRUE(QFile::link(outside, folder() + "/planted"));
    ASSERT_TRUE(writeZip(archive(), {{"planted/evil.txt", "x"}}));
    EXPECT_THROW(UpdateArchive::Unpack(FolderItem(archive()), FolderItem(folder())), IOException);
    EXPECT_FALSE(QFileInfo::exists(outside + "/evil.txt"));
}

TEST_F(UpdateArchiveTest, ADamagedOrMissingArchiveRaises) {
    QFile damaged(archive());
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("PK\x03\x04 this is no archive at all");
    damaged.close();
    EXPECT_THROW(UpdateArchive::Unpack(FolderItem(archive()), FolderItem(folder())), IOException);
    EXPECT_THROW(UpdateArchive::Unpack(FolderItem(folder() + "/gone.zip"), FolderItem(folder())),
                 IOException);
}

} // namespace
