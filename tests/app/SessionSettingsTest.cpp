/*
 * Checks SessionSettings, which keeps the settings of each session file in one settings file,
 * under a key made from the Base64 of that file's path bytes. The fixture builds the store on a
 * temporary file, with an error callback that counts shown errors and a clock that returns the
 * adjustable now, so the thirty-day sweep can be driven without waiting. SplashScreenClosed runs
 * the sweep: it asks through the prompter before deleting entries whose files are gone, stamps
 * declined entries with lastCheckDate, and drops entries that are not dictionaries.
 */
#include "app/SessionSettings.h"

#include "app/SettingsFile.h"
#include "support/GTestPrinters.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class SessionSettingsTest : public ::testing::Test {
protected:
    // Members are built in declaration order, and settings is declared last, so dir, settingsFile
    // and now already exist when the store takes them and the lambdas capturing this.
    SessionSettingsTest()
        : settingsFile(dir.filePath("SessionSettings.prefs")),
          settings(
              settingsFile, [this](const std::exception&) { ++errorsShown; }, [this] { return now; }) {}

    // The file is created empty so that it exists; the sweep treats only missing files as gone.
    FolderItem makeSession(const QString& name) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return FolderItem(file.fileName());
    }
    static DictionaryPtr entry(double zoom) {
        DictionaryPtr values = Dictionary::Create();
        values->SetValue("zoom", zoom);
        values->SetValue("carID", "77B095E112345678");
        return values;
    }
    // Reads the file afresh, bypassing the copy the store keeps in memory.
    DictionaryPtr stored() const { return SettingsFile::Load(settingsFile); }
    // Append mode opens the file without truncating it. Setting the time a day back makes any
    // later rewrite show up as a changed modification time.
    void backdateSettingsFile() {
        QFile file(settingsFile.AbsolutePath());
        ASSERT_TRUE(file.open(QIODevice::Append));
        ASSERT_TRUE(
            file.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    }
    QDateTime settingsFileTime() const { return QFileInfo(settingsFile.AbsolutePath()).lastModified(); }

    QTemporaryDir dir;
    FolderItem settingsFile;
    // A fixed starting time; tests move it forward by assigning now.
    QDateTime now = QDateTime(QDate(2008, 6, 14), QTime(13, 5, 9));
    int errorsShown = 0;
    SessionSettings settings;
};

} // namespace

TEST_F(SessionSettingsTest, EntryRoundTripsUnderAKeyOfWrappedBase64Lines) {
    // A long path gives a key of several 76-character lines, which must survive the file.
    QDir().mkpath(dir.filePath("Track days/Laguna Seca/2008 June/Session recordings"));
    const FolderItem session = makeSession("Track days/Laguna Seca/2008 June/Session recordings/Run 3.grr");
    const QString key = SessionSettings::FileKey(session);
    // The key holds line breaks, and every line stays within 76 characters.
    ASSERT_GT(key.count('\n'), 0);
    for (const QString& line : key.split('\n')) {
        EXPECT_LE(line.size(), 76);
    }
    EXPECT_EQ(SessionSettings::FileOfKey(key), session);

    settings.SetSettingsForSessionFile(session, entry(2.5));
    const DictionaryPtr read = settings.GetSettingsForSessionFile(session);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(*read, *entry(2.5));
    EXPECT_TRUE(stored()->HasKey(key));
    EXPECT_EQ(errorsShown, 0);
}

// The key holds the path's own bytes: names that are no UTF-8 read the same as text but keep keys apart, and
// every other name keeps the key it always had (the Base64 of its UTF-8).
TEST_F(SessionSettingsTest, KeyIsTheBase64OfThePathsBytes) {
    // The first two names differ only in one byte that is not UTF-8, so their keys differ where
    // those bytes differ; the third is an accented name held as UTF-8.
    const struct {
        FolderItem file;
        QString key;
    } cases[] = {
        {FolderItem::FromNativePath("/data/run\xff.grr"), "L2RhdGEvcnVu/y5ncnI="},
        {FolderItem::FromNativePath("/data/run\xfe.grr"), "L2RhdGEvcnVu/i5ncnI="},
        {FolderItem(QStringLiteral("/data/r\u00e9.grr")), "L2RhdGEvcsOpLmdycg=="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SessionSettings::FileKey(c.file), c.key);
        EXPECT_EQ(SessionSettings::FileOfKey(c.key), c.file);
    }
}

TEST_F(SessionSettingsTest, StoringTheSameRewritesNothingAndEmptySettingsRemoveTheEntry) {
    const FolderItem session = makeSession("run.grr");
    // Unknown and null files answer null, and reading does not create the settings file.
    EXPECT_EQ(settings.GetSettingsForSessionFile(session), nullptr);
    EXPECT_EQ(settings.GetSettingsForSessionFile(FolderItem()), nullptr);
    EXPECT_FALSE(settingsFile.Exists());

    settings.SetSettingsForSessionFile(session, entry(1.0));
    backdateSettingsFile();
    const QDateTime written = settingsFileTime();
    // Storing an equal entry, or nil for a file that has none, must leave the backdated time
    // untouched.
    settings.SetSettingsForSessionFile(session, entry(1.0));
    settings.SetSettingsForSessionFile(makeSession("other.grr"), nullptr);
    EXPECT_EQ(settingsFileTime(), written);

    // An empty dictionary removes the entry instead of storing it.
    settings.SetSettingsForSessionFile(session, Dictionary::Create());
    EXPECT_EQ(settings.GetSettingsForSessionFile(session), nullptr);
    EXPECT_EQ(stored()->Count(), 0);
}

TEST_F(SessionSettingsTest, RenamedFileTakesItsEntryAlong) {
    const FolderItem before = makeSession("before.grr");
    settings.SetSettingsForSessionFile(before, entry(3.0));
    ASSERT_TRUE(QFile::rename(before.AbsolutePath(), dir.filePath("after.grr")));
    const FolderItem after(dir.filePath("after.grr"));

    // MovedFile takes the old and new URL paths and moves the entry to the new key.
    settings.MovedFile(before.URLPath(), after.URLPath());

    ASSERT_NE(settings.GetSettingsForSessionFile(after), nullptr);
    EXPECT_EQ(*settings.GetSettingsForSessionFile(after), *entry(3.0));
    EXPECT_FALSE(stored()->HasKey(SessionSettings::FileKey(before)));
}

TEST_F(SessionSettingsTest, SweepAsksAboutMissingFilesAgainOnlyAfterThirtyDays) {
    const FolderItem kept = makeSession("kept.grr");
    const FolderItem gone = makeSession("gone.grr");
    settings.SetSettingsForSessionFile(kept, entry(1.0));
    settings.SetSettingsForSessionFile(gone, entry(2.0));
    QFile::remove(gone.AbsolutePath());
    const QDateTime declined = now;

    {
        ScriptedPrompter prompter;
        prompter.answerAsk(PromptChoice::Action); // "No", the default button
        // Only gone.grr is missing, so exactly one question is asked.
        settings.SplashScreenClosed();
        ASSERT_EQ(prompter.questions().size(), 1u);
        EXPECT_EQ(prompter.questions()[0].title, "Delete Saved Session Settings");
    }
    // The declined entry is stamped with the clock's time; the entry of the file that exists is
    // not stamped.
    const DictionaryPtr stamped = stored()->Value(SessionSettings::FileKey(gone)).toDictionary();
    EXPECT_EQ(stamped->Value("lastCheckDate").toDate(), declined);
    EXPECT_FALSE(stored()->Value(SessionSettings::FileKey(kept)).toDictionary()->HasKey("lastCheckDate"));

    struct Case {
        qint64 secondsLater;
        bool asked;
    };
    // 29 days, exactly 30 days (30 × 86400 = 2592000 s) and one second more: only an interval
    // longer than thirty days asks again, and the Yes in the last case deletes the entry.
    for (const Case c : {Case{29 * 86400, false}, Case{2592000, false}, Case{2592001, true}}) {
        SCOPED_TRACE(c.secondsLater);
        now = declined.addSecs(c.secondsLater);
        ScriptedPrompter prompter;
        if (c.asked) {
            prompter.answerAsk(PromptChoice::Alternate); // "Yes"
        }
        settings.SplashScreenClosed();
        EXPECT_EQ(prompter.questions().size(), c.asked ? 1u : 0u);
    }
    EXPECT_FALSE(stored()->HasKey(SessionSettings::FileKey(gone)));
    EXPECT_TRUE(stored()->HasKey(SessionSettings::FileKey(kept)));
}

TEST_F(SessionSettingsTest, SweepDropsMalformedEntriesAndStampsOfFilesThatCameBack) {
    const FolderItem back = makeSession("back.grr");
    DictionaryPtr all = Dictionary::Create();
    DictionaryPtr stampedEntry = entry(1.0);
    // A stamp from three days back on a file that exists.
    stampedEntry->SetValue("lastCheckDate", now.addDays(-3));
    all->SetValue(SessionSettings::FileKey(back), stampedEntry);
    // A value that is not a dictionary where an entry belongs.
    all->SetValue("stray", "a String where an entry belongs");
    ASSERT_TRUE(SettingsFile::WriteIfChanged(settingsFile, SettingsFile::Text(*all)));

    ScriptedPrompter prompter; // nothing is asked
    settings.SplashScreenClosed();

    // The sweep dropped the stray value and the stamp of the file that came back, without asking.
    EXPECT_EQ(stored()->Keys(), QStringList{SessionSettings::FileKey(back)});
    EXPECT_EQ(*settings.GetSettingsForSessionFile(back), *entry(1.0));
}

TEST_F(SessionSettingsTest, FileIsReadOnceAndKeptWhileEveryChangeIsWritten) {
    const FolderItem run = makeSession("Run 1.grr");
    const FolderItem other = makeSession("Run 2.grr");
    settings.SetSettingsForSessionFile(run, entry(2.0));
    ASSERT_EQ(settings.GetSettingsForSessionFile(run)->Value("zoom").toDouble(), 2.0);

    // Once read, the file is not read again: what another program puts there now goes unseen.
    QFile file(settingsFile.AbsolutePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Another program empties the file behind the store's back.
    file.write(SettingsFile::Text(Dictionary()));
    file.close();
    EXPECT_EQ(settings.GetSettingsForSessionFile(run)->Value("zoom").toDouble(), 2.0);

    // A returned entry is the caller's to change.
    settings.GetSettingsForSessionFile(run)->SetValue("zoom", 9.0);
    // The store writes its own copy: the empty file is replaced, and run's entry keeps 2.0 since
    // the change to the returned dictionary did not reach that copy.
    settings.SetSettingsForSessionFile(other, entry(3.0));
    const DictionaryPtr onDisk = stored();
    ASSERT_NE(onDisk, nullptr);
    EXPECT_EQ(onDisk->Value(SessionSettings::FileKey(run)).toDictionary()->Value("zoom").toDouble(), 2.0);
    EXPECT_EQ(onDisk->Value(SessionSettings::FileKey(other)).toDictionary()->Value("zoom").toDouble(), 3.0);
}
