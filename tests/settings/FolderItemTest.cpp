#include "platform/FolderItem.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

TEST(FolderItem, NavigatesAndCreatesInsideAFolder) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const FolderItem root(temp.path());
    const FolderItem sub = root.Child("sub");
    EXPECT_EQ(sub.Name(), "sub");
    EXPECT_EQ(sub.Parent(), root);
    EXPECT_FALSE(sub.Exists());
    EXPECT_TRUE(sub.CreateAsFolder());
    EXPECT_TRUE(sub.IsFolder());
    EXPECT_FALSE(sub.Child("a").Child("b").CreateAsFolder()); // the parent is missing

    QFile file(sub.Child("run.grr").AbsolutePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(sub.Child("run.grr").Exists());
    EXPECT_FALSE(sub.Child("run.grr").IsFolder());
}

TEST(FolderItem, RootAndNil) {
    const FolderItem root("/");
    EXPECT_TRUE(root.Parent().IsNull());
    EXPECT_EQ(root.Child("x").AbsolutePath(), "/x");
    // A trailing slash is ignored when taking the parent.
    EXPECT_EQ(FolderItem("/a/b/").Parent(), FolderItem("/a"));
    // The child of a null item is also null.
    EXPECT_TRUE(FolderItem().Child("x").IsNull());
    EXPECT_FALSE(FolderItem().Exists());
}

TEST(FolderItem, UrlPathRoundTripsAndNeedsAnExistingParent) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // The name holds a space, '#', an accented letter and '%', each of which must survive the URL
    // form.
    const FolderItem item = FolderItem(temp.path()).Child(QStringLiteral("My Runs #1 \u00e9%.grr"));
    const QString url = item.URLPath();
    EXPECT_TRUE(url.startsWith("file:///"));
    EXPECT_FALSE(url.contains(' '));
    EXPECT_EQ(FolderItem::FromURLPath(url), item);

    // The parent folder "deeper" does not exist, so FromURLPath gives a null item.
    EXPECT_TRUE(FolderItem::FromURLPath(item.Child("deeper").Child("x").URLPath()).IsNull());
    EXPECT_TRUE(FolderItem::FromURLPath("http://example.com/x").IsNull());
    EXPECT_TRUE(FolderItem::FromURLPath("not a url").IsNull());
    EXPECT_TRUE(FolderItem::FromURLPath("").IsNull());
}
