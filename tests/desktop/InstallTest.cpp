/*
 * Runs `cmake --install` into a temporary prefix and checks the installed tree. It checks that the
 * command is a link to an executable whose folder holds the library and resources, and that the
 * command prints its version. It also checks that the desktop entry passes its validator and holds
 * the Exec, Icon and MimeType lines, that the MIME description is well formed and compiles into
 * globs, and that the icon is a 128 by 128 PNG. The `run` helper finds each tool on the search
 * path and returns its exit code together with its combined output.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// exitCode stays -1 when the tool is missing or does not exit normally.
struct Result {
    int exitCode = -1;
    QByteArray output;
};

// Runs a tool of the build machine; a missing tool fails the test (tools/dev.sh installs them).
Result run(const QString& program, const QStringList& arguments) {
    // findExecutable searches the PATH directories; an empty result means the tool was not found.
    const QString path = QStandardPaths::findExecutable(program);
    EXPECT_FALSE(path.isEmpty()) << qPrintable(program) << " is missing: run tools/dev.sh to install it";
    if (path.isEmpty()) {
        return {};
    }
    QProcess process;
    // Standard error is merged into the output, so the failure messages below show everything the
    // tool printed.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(path, arguments);
    process.waitForFinished(60000);
    // A crash reads as -1 rather than as whatever exit code the process happened to hold.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAll()};
}

} // namespace

// A staged `cmake --install` gives a runnable command, and desktop files that the desktop's own tools accept.
TEST(Install, StagedInstallIsCompleteAndValid) {
    QTemporaryDir prefix;
    const Result install =
        run(QStringLiteral("cmake"), {"--install", VELMORA_BINARY_DIR, "--prefix", prefix.path()});
    ASSERT_EQ(install.exitCode, 0) << install.output.constData();
    const QDir root(prefix.path());

    const QFileInfo command(root.filePath("bin/velmora"));
    // The command must be a link; its canonical target locates the application folder checked
    // next.
    ASSERT_TRUE(command.isSymLink());
    EXPECT_TRUE(QFileInfo(command.canonicalFilePath()).isExecutable());
    const QDir appFolder = QFileInfo(command.canonicalFilePath()).dir();
    EXPECT_TRUE(appFolder.exists("libTavelin.so"));
    EXPECT_TRUE(appFolder.exists("Resources/Icon.png"));
    EXPECT_TRUE(appFolder.exists("Resources/Advanced Review Tutorial.grr"));
    const Result version = run(command.filePath(), {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.output.startsWith("Velmora ")) << version.output.constData();

    const QString entry = root.filePath("share/applications/velmora.desktop");
    const Result validated = run(QStringLiteral("desktop-file-validate"), {entry});
    EXPECT_EQ(validated.exitCode, 0) << validated.output.constData();
    // Empty output means the validator found neither errors nor warnings.
    EXPECT_TRUE(validated.output.isEmpty()) << validated.output.constData();
    QFile entryFile(entry);
    ASSERT_TRUE(entryFile.open(QIODevice::ReadOnly));
    const QByteArray entryText = entryFile.readAll();
    // The newline on each side makes the match cover whole lines only.
    EXPECT_TRUE(entryText.contains("\nExec=velmora %F\n"));
    EXPECT_TRUE(entryText.contains("\nIcon=velmora\n"));
    EXPECT_TRUE(
        entryText.contains("\nMimeType=application/x-velmora-grr;application/x-velmora-gps;text/csv;\n"));
    EXPECT_FALSE(entryText.contains("text/plain")) << "it would claim every text file";

    const QString types = root.filePath("share/mime/packages/velmora.xml");
    const Result wellFormed = run(QStringLiteral("xmllint"), {"--noout", types});
    EXPECT_EQ(wellFormed.exitCode, 0) << wellFormed.output.constData();
    // The database compiler reads the description as the desktop will, and rejects what it cannot take.
    const Result database = run(QStringLiteral("update-mime-database"), {root.filePath("share/mime")});
    EXPECT_EQ(database.exitCode, 0) << database.output.constData();
    // globs2 is written by update-mime-database; each of its lines pairs a type with a file
    // pattern.
    QFile globs(root.filePath("share/mime/globs2"));
    ASSERT_TRUE(globs.open(QIODevice::ReadOnly));
    const QByteArray globsText = globs.readAll();
    EXPECT_TRUE(globsText.contains(":application/x-velmora-grr:*.grr"));
    EXPECT_TRUE(globsText.contains(":application/x-velmora-gps:*.gps"));

    // A PNG of the size of its folder: the signature, then the header's width and height (big-endian).
    QFile icon(root.filePath("share/icons/hicolor/128x128/apps/velmora.png"));
    ASSERT_TRUE(icon.open(QIODevice::ReadOnly));
    const QByteArray header = icon.read(24);
    EXPECT_TRUE(header.startsWith("\x89PNG\r\n\x1a\n"));
    // Bytes 16 to 23 are the header's width and height; 0x80 = 128 for both, matching the 128x128
    // folder.
    EXPECT_EQ(header.mid(16, 8), QByteArray::fromHex("0000008000000080"));
}
