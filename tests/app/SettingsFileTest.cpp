#include "app/SettingsFile.h"

#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(SettingsFile, DamagedFileReadsAsNothingAndIsKeptAsBadCopy) {
    QTemporaryDir dir;
    const FolderItem file(dir.filePath("Velmora.prefs"));
    const QByteArray damaged = "<?xml version=\"1.0\"?>\n<Dictionary><String Key=\"a\">x</Dict";
    writeAll(file.AbsolutePath(), damaged);

    EXPECT_EQ(SettingsFile::Load(file), nullptr);
    EXPECT_EQ(readAll(dir.filePath("Velmora.prefs.bad")), damaged);
    EXPECT_EQ(SettingsFile::Load(FolderItem(dir.filePath("missing.prefs"))), nullptr);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing.prefs.bad")));
}

TEST(SettingsFile, WritesOnlyWhenTheTextChangesLetterCaseIncluded) {
    QTemporaryDir dir;
    const FolderItem file(dir.filePath("SessionSettings.prefs"));
    Dictionary settings;
    settings.SetValue("zoom", 2.5);
    settings.SetValue("carID", "abc");
    const QByteArray text = SettingsFile::Text(settings);

    ASSERT_TRUE(SettingsFile::WriteIfChanged(file, text));
    ASSERT_EQ(readAll(file.AbsolutePath()), text);
    const QDateTime written = QDateTime::currentDateTime().addSecs(-3600);
    QFile touched(file.AbsolutePath());
    ASSERT_TRUE(touched.open(QIODevice::Append));
    ASSERT_TRUE(touched.setFileTime(written, QFileDevice::FileModificationTime));
    touched.close();

    ASSERT_TRUE(SettingsFile::WriteIfChanged(file, text));
    EXPECT_EQ(QFileInfo(file.AbsolutePath()).lastModified(), written);

    settings.SetValue("carID", "ABC");
    ASSERT_TRUE(SettingsFile::WriteIfChanged(file, SettingsFile::Text(settings)));
    EXPECT_NE(QFileInfo(file.AbsolutePath()).lastModified(), written);
    EXPECT_EQ(SettingsFile::Load(file)->Value("carID").toString(), "ABC");
}

TEST(SettingsFile, FailedWriteLeavesTheOldFileAsItWas) {
    QTemporaryDir dir;
    const FolderItem file(dir.filePath("Velmora.prefs"));
    Dictionary prefs;
    prefs.SetValue("TopStrip", "RPM");
    const QByteArray old = SettingsFile::Text(prefs);
    ASSERT_TRUE(SettingsFile::WriteIfChanged(file, old));

    prefs.SetValue("DocumentFolder", QString(4096, u'x'));
    {
        const FileSizeLimit diskFull(old.size() + 16);
        EXPECT_FALSE(SettingsFile::WriteIfChanged(file, SettingsFile::Text(prefs)));
    }
    EXPECT_EQ(readAll(file.AbsolutePath()), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Velmora.prefs"});
}
