/*
 * Tests for FolderItemUtils. MakeUnique numbers a taken name before its last dot.
 * SafeShellPathGetFolderItem creates the missing folders of an absolute path but not its leaf.
 * Other tests cover how shell path texts are joined and unescaped. A null FolderItem throws
 * NilObjectException.
 */
#include "core/FolderItemUtils.h"
#include "platform/RuntimeException.h"

#include "support/GTestPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Creates an empty file; QFile closes it when it goes out of scope.
void touch(const FolderItem& item) {
    QFile file(item.AbsolutePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

} // namespace

TEST(FolderItemUtils, MakeUniqueNumbersTheNameBeforeTheLastDot) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const FolderItem folder(temp.path());
    const struct {
        const char* name;
        const char* unique;
    } cases[] = {
        {"run.grr", "run 1.grr"}, {"notes", "notes 1"}, {"a.b.c", "a.b 1.c"}, {".hidden", " 1.hidden"}, {"name.", "name 1."},
    };
    for (const auto& c : cases) {
        const FolderItem file = folder.Child(c.name);
        // A name not yet taken comes back unchanged.
        EXPECT_EQ(FolderItemUtils::MakeUnique(file), file) << c.name;
        touch(file);
        EXPECT_EQ(FolderItemUtils::MakeUnique(file).Name(), c.unique);
    }
    touch(folder.Child("run 1.grr"));
    // "run 1.grr" is taken, so counting goes on to 2, and MakeUnique does not create the file it
    // names.
    EXPECT_EQ(FolderItemUtils::MakeUnique(folder.Child("run.grr")).Name(), "run 2.grr");
    EXPECT_FALSE(folder.Child("run 2.grr").Exists());
    EXPECT_THROW(FolderItemUtils::MakeUnique(FolderItem()), NilObjectException);
}

TEST(FolderItemUtils, SafeShellPathCreatesTheMissingFoldersButNotTheLeaf) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const FolderItem root(temp.path());
    // The colon in "Lap:1" stays part of a folder name.
    const FolderItem leaf = FolderItemUtils::SafeShellPathGetFolderItem(temp.path() + "/New/2008/Lap:1/x.grr");
    EXPECT_EQ(leaf, root.Child("New").Child("2008").Child("Lap:1").Child("x.grr"));
    EXPECT_TRUE(leaf.Parent().IsFolder());
    EXPECT_FALSE(leaf.Exists());

    touch(root.Child("file.txt"));
    // These paths must fail: an empty path, a relative path, a path through a file, a path ending
    // in a slash with no leaf, and the root.
    const QString failures[] = {"", "Users/a/b.grr", temp.path() + "/file.txt/b.grr", temp.path() + "/New/", "/"};
    for (const QString& path : failures) {
        EXPECT_TRUE(FolderItemUtils::SafeShellPathGetFolderItem(path).IsNull()) << path.toStdString();
    }
}

TEST(FolderItemUtils, ShellPathTexts) {
    const struct {
        const char* path;
        const char* name;
        const char* child;
    } children[] = {
        {"/Users/a/Data", "2008", "/Users/a/Data/2008"},
        {"/Users/a/Data/", "2008", "/Users/a/Data/2008"},
        {"/", "2008", "/2008"},
        {"/data", "x/y", "/data/xy"},
    };
    for (const auto& c : children) {
        EXPECT_EQ(FolderItemUtils::ShellPathChild(c.path, c.name), c.child);
    }
    const struct {
        const char* escaped;
        const char* plain;
    } unescaped[] = {
        {"", ""}, {"/Users/a/My\\ Files", "/Users/a/My Files"}, {"a\\\\b", "a\\b"}, {"plain", "plain"},
    };
    for (const auto& c : unescaped) {
        EXPECT_EQ(FolderItemUtils::UnescapeShellPath(c.escaped), c.plain);
    }
    // Linux paths carry no escapes, so a real backslash in a name survives.
    EXPECT_EQ(FolderItemUtils::ShellPathNoEscapes(FolderItem("/data/a\\ b")), "/data/a\\ b");
    EXPECT_THROW(FolderItemUtils::ShellPathNoEscapes(FolderItem()), NilObjectException);
}
