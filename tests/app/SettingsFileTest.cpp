/*
 * Tests how settings files are loaded and saved. A file that cannot be parsed or read loads as
 * null and is kept under its name plus .bad. A save writes only when the text differs byte for
 * byte. A failed save leaves the file on disk as it was, with no stray files in the folder.
 * ProblemMessages swaps in a reporter that gathers each message told to the user and puts the
 * earlier reporter back when it goes out of scope, so each test counting messages sees only its
 * own. The pipe test runs in a fresh process so a blocking open cannot stall the suite.
 */
#include "app/SettingsFile.h"

#include "support/FileSizeLimit.h"
#include "support/FreshProcessCheck.h"
#include "support/NoFileAccessOverride.h"
#include "support/SpecialFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Returns the file's bytes, or an empty array when it cannot be opened, so a file that is missing
// compares equal to empty content instead of stopping the test.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE in a void helper returns only from the helper on failure; the calling test goes on,
// and a failed setup shows up in its later checks.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// A truncated XML document loads as null and leaves a byte-for-byte copy under the same name plus
// .bad. A name with no file also loads as null but makes no .bad file.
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

// WriteIfChanged returns true both when it writes and when the disk already holds the text; only
// the modification time tells the two apart.
TEST(SettingsFile, WritesOnlyWhenTheTextChangesLetterCaseIncluded) {
    QTemporaryDir dir;
    const FolderItem file(dir.filePath("SessionSettings.prefs"));
    Dictionary settings;
    settings.SetValue("zoom", 2.5);
    settings.SetValue("carID", "abc");
    const QByteArray text = SettingsFile::Text(settings);

    ASSERT_TRUE(SettingsFile::WriteIfChanged(file, text));
    ASSERT_EQ(readAll(file.AbsolutePath()), text);
    // Backdating the file by an hour makes any later rewrite show up as a changed modification
    // time, however coarse the timestamps are.
    const QDateTime written = QDateTime::currentDateTime().addSecs(-3600);
    QFile touched(file.AbsolutePath());
    // Append mode, so opening the file to set its time does not truncate the settings just
    // written.
    ASSERT_TRUE(touched.open(QIODevice::Append));
    ASSERT_TRUE(touched.setFileTime(written, QFileDevice::FileModificationTime));
    touched.close();

    // Same bytes, so no write: the backdated time must survive.
    ASSERT_TRUE(SettingsFile::WriteIfChanged(file, text));
    EXPECT_EQ(QFileInfo(file.AbsolutePath()).lastModified(), written);

    // Only the letter case of one value changes, yet the text differs, so this save must write; a
    // comparison that ignored case would skip it.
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

    // A 4096-character value makes the new text far larger than the old one.
    prefs.SetValue("DocumentFolder", QString(4096, u'x'));
    {
        // The limit is the old size plus 16 bytes. For example, a 200-byte old text allows 216
        // bytes, well short of the more than 4 KB the new text needs. The limit ends with the
        // block.
        const FileSizeLimit diskFull(old.size() + 16);
        EXPECT_FALSE(SettingsFile::WriteIfChanged(file, SettingsFile::Text(prefs)));
    }
    EXPECT_EQ(readAll(file.AbsolutePath()), old);
    // The folder holds only the settings file, so no partly written file was left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Velmora.prefs"});
}

namespace {

// Collects what the settings files tell the user.
class ProblemMessages {
public:
    // Problems are reset first so that nothing told in earlier tests counts here; the reporter in
    // place is kept to be put back.
    ProblemMessages() {
        SettingsFile::ResetProblems();
        mPrevious = SettingsFile::SetProblemReporter([this](const QString& text) { messages.append(text); });
    }
    // Restores the earlier reporter and resets again, so later tests start from the same state.
    ~ProblemMessages() {
        SettingsFile::SetProblemReporter(mPrevious);
        SettingsFile::ResetProblems();
    }
    QStringList messages;

private:
    SettingsFile::ProblemReporter mPrevious;
};

} // namespace

// A file its owner may write but not read loads as null. The next save first sets it aside as
// .bad, so the user's bytes survive beside the saved defaults, and exactly one message names both
// files.
TEST(SettingsFile, UnreadableFileIsSetAsideBeforeAnythingIsSavedOverIt) {
    QTemporaryDir dir;
    ProblemMessages told;
    const FolderItem file(dir.filePath("Velmora.prefs"));
    Dictionary users;
    users.SetValue("TopStrip", "Speed");
    const QByteArray theirs = SettingsFile::Text(users);
    writeAll(file.AbsolutePath(), theirs);
    // Write-only for the owner, so the settings code cannot read it.
    ASSERT_TRUE(QFile::setPermissions(file.AbsolutePath(), QFile::WriteOwner));

    {
        const NoFileAccessOverride asAnyUser;
        EXPECT_EQ(SettingsFile::Load(file), nullptr);
        Dictionary defaults;
        defaults.SetValue("TopStrip", "RPM");
        EXPECT_TRUE(SettingsFile::WriteIfChanged(file, SettingsFile::Text(defaults)));
    }
    // The set-aside file kept its write-only mode, so read permission is given back before its
    // bytes are compared.
    ASSERT_TRUE(
        QFile::setPermissions(dir.filePath("Velmora.prefs.bad"), QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_EQ(readAll(dir.filePath("Velmora.prefs.bad")), theirs);
    ASSERT_EQ(told.messages.size(), 1);
    EXPECT_TRUE(told.messages[0].contains("\"Velmora.prefs\"")) << told.messages[0].toStdString();
    EXPECT_TRUE(told.messages[0].contains("\"Velmora.prefs.bad\"")) << told.messages[0].toStdString();
}

// The folder is made read-only while the unreadable file is loaded, so it cannot be set aside. The
// later save, with the folder writable again, must still refuse to write over it, and the whole
// sequence tells one message.
TEST(SettingsFile, UnreadableFileThatCannotBeMovedIsNeverReplaced) {
    QTemporaryDir dir;
    ProblemMessages told;
    const FolderItem file(dir.filePath("SessionSettings.prefs"));
    writeAll(file.AbsolutePath(), "the user's entries");
    ASSERT_TRUE(QFile::setPermissions(file.AbsolutePath(), QFile::WriteOwner));
    // The folder's permissions are kept so they can be restored before the following steps and the
    // folder's clean-up.
    const QFileDevice::Permissions folder = QFile::permissions(dir.path());
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    {
        const NoFileAccessOverride asAnyUser;
        EXPECT_EQ(SettingsFile::Load(file), nullptr);
    }
    ASSERT_TRUE(QFile::setPermissions(dir.path(), folder));
    EXPECT_FALSE(SettingsFile::WriteIfChanged(file, SettingsFile::Text(Dictionary())));
    ASSERT_TRUE(QFile::setPermissions(file.AbsolutePath(), QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_EQ(readAll(file.AbsolutePath()), "the user's entries");
    EXPECT_EQ(told.messages.size(), 1);
}

// Two failing saves with different texts produce one message. It holds the full path and the word
// for permission, matched without its first letter so either case passes.
TEST(SettingsFile, FailedSaveIsToldOnceNamingTheFileAndReason) {
    QTemporaryDir dir;
    ProblemMessages told;
    const FolderItem file(dir.filePath("Velmora.prefs"));
    Dictionary prefs;
    prefs.SetValue("TopStrip", "RPM");
    const QByteArray old = SettingsFile::Text(prefs);
    ASSERT_TRUE(SettingsFile::WriteIfChanged(file, old));

    const QFileDevice::Permissions folder = QFile::permissions(dir.path());
    // Read and search only: no file can be created or renamed in the folder, so each save fails.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    {
        const NoFileAccessOverride asAnyUser;
        for (const char* strip : {"Speed", "Total G"}) {
            prefs.SetValue("TopStrip", strip);
            EXPECT_FALSE(SettingsFile::WriteIfChanged(file, SettingsFile::Text(prefs)));
        }
    }
    ASSERT_TRUE(QFile::setPermissions(dir.path(), folder));
    EXPECT_EQ(readAll(file.AbsolutePath()), old);
    ASSERT_EQ(told.messages.size(), 1);
    EXPECT_TRUE(told.messages[0].contains(file.AbsolutePath())) << told.messages[0].toStdString();
    EXPECT_TRUE(told.messages[0].contains("ermission")) << told.messages[0].toStdString();
}

// A pipe in a settings file's place once held the start for good: its open waited for a writer that never
// came. It is read as any unreadable settings file: set aside, the user told, the defaults saved in its
// place. A pipe that was never set aside is not saved over: the save fails and says why. In a process of its
// own, which a hang cannot hold.
TEST(SettingsFile, APipeInTheFilesPlaceIsSetAsideUnreadAndNeverHoldsTheProgram) {
    // The child returns a code for the first stage that failed, as the message below lists. When
    // no value comes back, nothing is expected here.
    const std::optional<int> answer = RunInFreshProcess(
        QStringLiteral("pipe"),
        [] {
            const QTemporaryDir dir;
            const ProblemMessages told;
            const FolderItem prefs(dir.filePath("Velmora.prefs"));
            const FolderItem session(dir.filePath("SessionSettings.prefs"));
            // Both names become pipes: prefs goes through Load and is set aside, while session is
            // saved over without a load.
            for (const FolderItem& file : {prefs, session}) {
                if (!makePipe(file.AbsolutePath())) {
                    return 9;
                }
            }
            if (SettingsFile::Load(prefs) != nullptr ||
                !QFileInfo(dir.filePath("Velmora.prefs.bad")).exists()) {
                return 1;
            }
            if (told.messages.size() != 1 || !told.messages[0].contains("\"Velmora.prefs.bad\"") ||
                !told.messages[0].contains("not a regular file")) {
                return 2;
            }
            const QByteArray defaults = SettingsFile::Text(Dictionary());
            // Once the pipe is set aside, the defaults are saved in the freed place and must read
            // back byte for byte.
            if (!SettingsFile::WriteIfChanged(prefs, defaults) || readAll(prefs.AbsolutePath()) != defaults) {
                return 3;
            }
            // The save must fail, leave a pipe (S_IFIFO) in place, and add a second message giving
            // the reason.
            if (SettingsFile::WriteIfChanged(session, defaults) ||
                fileTypeAt(session.AbsolutePath()) != S_IFIFO || told.messages.size() != 2 ||
                !told.messages[1].contains("(it is not a regular file)")) {
                return 4;
            }
            return 0;
        },
        std::chrono::seconds(20));
    if (answer) {
        EXPECT_EQ(*answer, 0)
            << "1: the pipe was not set aside, 2: the user was not told why, 3: the defaults "
               "were not saved in the place set free, 4: a pipe was saved over or the failure "
               "not told, 9: no pipe could be made";
    }
}

// Run as root, a save of the settings once followed a link made while the program ran onto a device node and
// replaced the node with a file of settings (aimed at the system's null device, that broke the machine). Such
// a save fails and is told like any failed save; a link to a regular file is still saved through.
TEST(SettingsFile, ASaveThroughALinkNeverReplacesADeviceOrPipeAndIsTold) {
    QTemporaryDir dir;
    const QString pipe = dir.filePath("pipe");
    const QString device = dir.filePath("device");
    ASSERT_TRUE(makePipe(pipe));
    QStringList nodes{pipe};
    // This process may be refused a device node; then only the pipe is checked, and the test is
    // marked skipped at the end.
    if (makeNullDeviceNode(device)) {
        nodes.append(device);
    }
    for (const QString& node : nodes) {
        SCOPED_TRACE(node.toStdString());
        ProblemMessages told;
        const FolderItem file(dir.filePath("Velmora.prefs"));
        Dictionary prefs;
        prefs.SetValue("TopStrip", "RPM");
        ASSERT_TRUE(SettingsFile::WriteIfChanged(file, SettingsFile::Text(prefs)));
        // The node's type is taken before the link is made, so the check after the save shows the
        // node was neither replaced nor changed.
        const mode_t type = fileTypeAt(node);
        ASSERT_TRUE(QFile::remove(file.AbsolutePath()) && QFile::link(node, file.AbsolutePath()));

        prefs.SetValue("TopStrip", "Speed");
        EXPECT_FALSE(SettingsFile::WriteIfChanged(file, SettingsFile::Text(prefs)));
        EXPECT_EQ(fileTypeAt(node), type);
        // The link itself is still there: the save neither wrote through it nor replaced it.
        EXPECT_TRUE(QFileInfo(file.AbsolutePath()).isSymLink());
        ASSERT_EQ(told.messages.size(), 1);
        EXPECT_TRUE(told.messages[0].startsWith("Velmora could not save its settings file \"" +
                                                file.AbsolutePath() + "\" (it is not a regular file)"))
            << told.messages[0].toStdString();
        // Removing the link lets the next pass start from a freshly saved file.
        ASSERT_TRUE(QFile::remove(file.AbsolutePath()));
    }
    if (nodes.size() == 1) {
        GTEST_SKIP() << "only the pipe: this process may not make a device node";
    }
}

// The saved error reports are named as such, with what becomes of them, when their file cannot be read or
// saved.
TEST(SettingsFile, TheSavedErrorReportsAreNamedAsSuchWithWhatBecomesOfThem) {
    QTemporaryDir dir;
    ProblemMessages told;
    const FolderItem reports(dir.filePath("DeferredCrashLogs.xml"));
    ASSERT_TRUE(makePipe(reports.AbsolutePath()));
    // Contents::ErrorReports changes the messages' wording to name the file as saved error reports
    // and say what becomes of them.
    EXPECT_EQ(SettingsFile::Load(reports, {}, SettingsFile::Contents::ErrorReports), nullptr);
    // Load set the first pipe aside, so a second pipe is made for the save.
    ASSERT_TRUE(makePipe(reports.AbsolutePath()));
    EXPECT_FALSE(
        SettingsFile::WriteIfChanged(reports, "<Dictionary/>", SettingsFile::Contents::ErrorReports));
    EXPECT_EQ(
        told.messages,
        QStringList({"Velmora could not read its saved error reports \"DeferredCrashLogs.xml\" (it is not a "
                     "regular file). The file was kept as \"DeferredCrashLogs.xml.bad\": the reports in it "
                     "are not offered for sending, and new error reports are saved in a new file.",
                     "Velmora could not save its error reports in \"" + reports.AbsolutePath() +
                         "\" (it is not a regular file). The file on disk was left as it was; error reports "
                         "that are not sent are lost when Velmora quits."}));
}
