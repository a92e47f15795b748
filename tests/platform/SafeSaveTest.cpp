#include "platform/SafeSave.h"

#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(SafeSave, ReplacesTheFileWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.xml");
    ASSERT_TRUE(saveFileAtomically(path, "old"));
    ASSERT_TRUE(saveFileAtomically(path, "the new text"));
    EXPECT_EQ(readAll(path), "the new text");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"settings.xml"});
}

// A small file stays in the write buffer until the final flush; that flush failing must fail the save.
TEST(SafeSave, AFullDiskKeepsTheOldFileAndLeavesNoTemporary) {
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.xml");
    ASSERT_TRUE(saveFileAtomically(path, "old"));
    {
        const FileSizeLimit diskFull(16);
        EXPECT_FALSE(saveFileAtomically(path, QByteArray(4096, 'x')));

        QSaveFile streamed(path);
        ASSERT_TRUE(streamed.open(QIODevice::WriteOnly));
        streamed.write(QByteArray(100, 'y'));
        EXPECT_FALSE(commitSaveFile(streamed));
    }
    EXPECT_EQ(readAll(path), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"settings.xml"});
}
