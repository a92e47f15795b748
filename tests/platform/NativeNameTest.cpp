#include "platform/FolderItem.h"
#include "platform/OpenableName.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Qt cannot make these names itself: the files are written through the system's own calls.
void writeNative(const QByteArray& path, const QByteArray& content) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0) << path.constData();
    ASSERT_EQ(::write(fd, content.constData(), content.size()), content.size());
    ::close(fd);
}

// Qt cannot remove the names either: the folder is emptied through the system's calls first.
struct NativeFolder {
    QTemporaryDir dir;
    QByteArray bytes() const { return QFile::encodeName(dir.path()); }
    // A folder inside, whose own name is no UTF-8 either, holding files that contain their names.
    QByteArray makeSubfolderWith(const QList<QByteArray>& names) const {
        const QByteArray sub = bytes() + "/d\xfe";
        EXPECT_EQ(::mkdir(sub.constData(), 0700), 0);
        for (const QByteArray& name : names) {
            writeNative(sub + '/' + name, name);
        }
        return sub;
    }
    ~NativeFolder() {
        for (const auto& entry : std::filesystem::directory_iterator(bytes().toStdString())) {
            std::filesystem::remove_all(entry.path());
        }
    }
};

QString readThroughQt(const FolderItem& item) {
    QFile file(item.AbsolutePath());
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

} // namespace

TEST(NativeName, OnlyNamesThatAreNoUtf8KeepTheirBytes) {
    const QString replacement(QChar::ReplacementCharacter);
    const struct {
        QByteArray native;
        QString shown;
        bool nativeOnly;
    } cases[] = {
        {"/data/run.grr", "/data/run.grr", false},
        {"/data/r\xc3\xa9sum\xc3\xa9.grr", QStringLiteral("/data/r\u00e9sum\u00e9.grr"), false},
        {"/data/run\xff.grr", "/data/run" + replacement + ".grr", true},
        {"/data/d\xfe/./x/../run.grr", "/data/d" + replacement + "/run.grr", true},
        {"/data/caf\xe9.csv", "/data/caf" + replacement + ".csv", true}, // Latin-1, not UTF-8
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.native.toStdString());
        const FolderItem item = FolderItem::FromNativePath(c.native);
        EXPECT_EQ(item.AbsolutePath(), c.shown);
        EXPECT_EQ(item.HasNativeOnlyName(), c.nativeOnly);
        EXPECT_EQ(item.NativePath(), QDir::cleanPath(QString::fromLatin1(c.native)).toLatin1());
        if (!c.nativeOnly) {
            EXPECT_EQ(item, FolderItem(c.shown)); // the same item as before bytes were kept
        }
    }
    // Relative to the working folder, as a shell gives them.
    EXPECT_EQ(FolderItem::FromNativePath("run\xff.grr").NativePath(),
              QFile::encodeName(QDir::currentPath()) + "/run\xff.grr");
}

TEST(NativeName, AFileNamedInBytesIsFoundNavigatedAndKeptApartFromItsLookAlike) {
    NativeFolder folder;
    ASSERT_TRUE(folder.dir.isValid());
    const QByteArray sub = folder.makeSubfolderWith({"run\xff.grr", "run\xfe.grr"});

    const FolderItem first = FolderItem::FromNativePath(sub + "/run\xff.grr");
    const FolderItem second = FolderItem::FromNativePath(sub + "/run\xfe.grr");
    EXPECT_EQ(first.Name(), QStringLiteral("run\ufffd.grr"));
    EXPECT_EQ(first.AbsolutePath(), second.AbsolutePath());
    EXPECT_NE(first, second);
    EXPECT_TRUE(first.Exists());
    EXPECT_FALSE(first.IsFolder());
    EXPECT_FALSE(FolderItem(first.AbsolutePath()).Exists()); // what Qt alone would make of the text

    const FolderItem parent = first.Parent();
    EXPECT_EQ(parent.NativePath(), sub);
    EXPECT_TRUE(parent.IsFolder());
    EXPECT_EQ(parent.Parent(), FolderItem(folder.dir.path()));
    EXPECT_EQ(parent.Child("run.csv").NativePath(), sub + "/run.csv");
    EXPECT_TRUE(parent.Child("new").CreateAsFolder());

    // Stored as a URL and read back (the document folder, moved-file notices), and as a drop gives it.
    EXPECT_EQ(FolderItem::FromURLPath(first.URLPath()), first);
    EXPECT_EQ(FolderItem::FromURLPath(second.URLPath()), second);
    const QByteArray dropped = "file://" + sub.toPercentEncoding("/") + "/run%FF.grr";
    EXPECT_EQ(FolderItem::FromLocalURL(QUrl(QString::fromLatin1(dropped))), first);
}

// A file dialog answers with U+FFFD in the name: the one entry of the folder that reads so is the file meant.
TEST(NativeName, AShownPathFindsTheOneFileThatReadsAsIt) {
    NativeFolder folder;
    ASSERT_TRUE(folder.dir.isValid());
    const QByteArray sub = folder.makeSubfolderWith({"run\xff.grr", "a\xfe.csv", "a\xfd.csv"});
    const QString shownFolder = folder.dir.path() + QStringLiteral("/d\ufffd/");

    EXPECT_EQ(FolderItem::FromShownPath(shownFolder + QStringLiteral("run\ufffd.grr")).NativePath(),
              sub + "/run\xff.grr");
    // Two files read the same: neither is guessed.
    EXPECT_FALSE(FolderItem::FromShownPath(shownFolder + QStringLiteral("a\ufffd.csv")).Exists());
    // Ordinary names stay as they are, existing or not.
    EXPECT_EQ(FolderItem::FromShownPath(folder.dir.path()), FolderItem(folder.dir.path()));
    EXPECT_EQ(FolderItem::FromShownPath("/nowhere/x.grr"), FolderItem("/nowhere/x.grr"));
}

TEST(NativeName, QtOpensAFileWhoseNameIsNoUtf8ThroughItsOpenableName) {
    NativeFolder folder;
    ASSERT_TRUE(folder.dir.isValid());
    writeNative(folder.bytes() + "/run\xff.grr", "session bytes");
    const FolderItem file = FolderItem::FromNativePath(folder.bytes() + "/run\xff.grr");
    ASSERT_TRUE(readThroughQt(file).isEmpty());

    QString linkPath;
    {
        const OpenableName openable(file);
        EXPECT_EQ(openable.Item().Name(), file.Name());
        EXPECT_EQ(readThroughQt(openable.Item()), "session bytes");
        linkPath = openable.Item().AbsolutePath();
    }
    EXPECT_FALSE(QFile::exists(linkPath)); // nothing is left behind

    const FolderItem plain(folder.dir.filePath("plain.grr"));
    EXPECT_EQ(OpenableName(plain).Item(), plain);
}
