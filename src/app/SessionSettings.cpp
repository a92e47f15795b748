/*
 * Keeps the settings of each session file in one dictionary. load() reads it once, and save()
 * writes it back only when its printed text differs from the text last read or written. Public
 * calls run through reportingErrors, which passes a RuntimeException to the injected reporter; the
 * start-up sweep swallows such errors instead. Entries are keyed by FileKey, and FileOfKey turns a
 * key back into a file so the sweep can tell which files are gone.
 */
#include "app/SessionSettings.h"

#include "app/SettingsFile.h"
#include "platform/Prompter.h"
#include "platform/RuntimeException.h"

namespace {

const QString kLastCheckDate = QStringLiteral("lastCheckDate");
constexpr qint64 kQuietPeriodSeconds = 2592000; // 30 days
// Keys wrap at 76 characters: a 60-byte path gives 80 Base64 characters, stored as one line of 76
// and one of 4.
constexpr qsizetype kKeyLineLength = 76;

bool askToRemoveMissing() {
    PromptQuestion question;
    question.icon = PromptIcon::Question;
    question.title = QStringLiteral("Delete Saved Session Settings");
    question.message =
        QStringLiteral("It appears that you've deleted or moved some session files on your disk. "
                       "Would you like to also remove their saved settings?\n"
                       "(If you click on 'No' now, we won't ask again about these files for 30 "
                       "days.)");
    // The cautious answer sits on the action button; only the alternate button, "Yes", removes
    // entries.
    question.actionButton = QStringLiteral("No");
    question.alternateButton = QStringLiteral("Yes");
    return Prompter::current().ask(question) == PromptChoice::Alternate;
}

} // namespace

SessionSettings::SessionSettings(FolderItem settingsFile, ErrorReporter reportError, Clock now)
    : mSettingsFile(std::move(settingsFile)), mReportError(std::move(reportError)), mNow(std::move(now)) {}

QString SessionSettings::FileKey(const FolderItem& file) {
    // The path's own bytes: two names that are no UTF-8 may read the same as text.
    const QByteArray base64 = file.NativePath().toBase64();
    QStringList lines;
    for (qsizetype start = 0; start < base64.size(); start += kKeyLineLength) {
        lines.append(QString::fromLatin1(base64.mid(start, kKeyLineLength)));
    }
    return lines.join(QLatin1Char('\n'));
}

FolderItem SessionSettings::FileOfKey(const QString& key) {
    // FileKey's line breaks are not Base64 characters, and the default decoding skips them. A key
    // that does not decode to an absolute path yields nil, so the sweep treats it as a missing
    // file.
    const QByteArray path = QByteArray::fromBase64(key.toLatin1());
    return path.startsWith('/') ? FolderItem::FromNativePath(path) : FolderItem();
}

DictionaryPtr SessionSettings::load() const {
    if (!mEntries) {
        DictionaryPtr settings = SettingsFile::Load(mSettingsFile);
        // An absent or unreadable file starts an empty dictionary with empty saved text, so the
        // first save writes the file.
        mEntries = settings ? settings : Dictionary::Create();
        mSavedText = settings ? SettingsFile::Text(*settings) : QByteArray();
    }
    return mEntries;
}

void SessionSettings::save(const Dictionary& all) const {
    QByteArray text = SettingsFile::Text(all);
    // mSavedText changes only after a successful write, so a failed write is tried again at the
    // next save.
    if (text != mSavedText && SettingsFile::WriteIfChanged(mSettingsFile, text)) {
        mSavedText = std::move(text);
    }
}

template <class Step> void SessionSettings::reportingErrors(Step step) const {
    try {
        step();
    } catch (const RuntimeException& error) {
        if (mReportError) {
            mReportError(error);
        }
    }
}

DictionaryPtr SessionSettings::GetSettingsForSessionFile(const FolderItem& file) const {
    // A missing file returns null before anything is read.
    if (!file.Exists()) {
        return nullptr;
    }
    DictionaryPtr entry;
    reportingErrors([&] { entry = load()->Lookup(FileKey(file)).toDictionary(); });
    // A copy: the caller may change it without changing what is stored.
    return entry ? std::make_shared<Dictionary>(*entry) : nullptr;
}

void SessionSettings::SetSettingsForSessionFile(const FolderItem& file, const DictionaryPtr& settings) const {
    if (file.IsNull()) {
        return;
    }
    reportingErrors([&] { store(file, settings); });
}

void SessionSettings::store(const FolderItem& file, const DictionaryPtr& settings) const {
    const QString key = FileKey(file);
    const DictionaryPtr all = load();
    if (settings && settings->Count() > 0) {
        // A copy is stored, so later changes to the caller's dictionary do not reach the stored
        // entry.
        all->SetValue(key, std::make_shared<Dictionary>(*settings));
    } else if (all->HasKey(key)) {
        all->Remove(key);
    }
    save(*all);
}

void SessionSettings::MovedFile(const QString& oldURLPath, const QString& newURLPath) const {
    const FolderItem oldFile = FolderItem::FromURLPath(oldURLPath);
    const FolderItem newFile = FolderItem::FromURLPath(newURLPath);
    DictionaryPtr entry;
    if (!oldFile.IsNull()) {
        reportingErrors([&] { entry = load()->Lookup(FileKey(oldFile)).toDictionary(); });
    }
    // The new place is set before the old one is cleared. A nil old URL leaves entry null, which
    // removes any entry at the new place.
    SetSettingsForSessionFile(newFile, entry);
    SetSettingsForSessionFile(oldFile, nullptr);
}

bool SessionSettings::isDueForQuestion(const Dictionary& entry, const QDateTime& now) const {
    if (!entry.HasKey(kLastCheckDate)) {
        return true;
    }
    const QDateTime declined = entry.Value(kLastCheckDate).toDate();
    // The comparison is strict: a refusal exactly 30 days old is not asked about yet, and one
    // second later it is. An invalid date counts as due.
    return !declined.isValid() || declined.secsTo(now) > kQuietPeriodSeconds;
}

void SessionSettings::SplashScreenClosed() const {
    try {
        const DictionaryPtr all = load();
        if (all->Count() == 0) {
            return;
        }
        const QDateTime now = mNow();
        QStringList missing;
        for (const QString& key : all->Keys()) {
            const DictionaryPtr entry = all->Value(key).toDictionary();
            if (!entry) {
                all->Remove(key);
            } else if (!FileOfKey(key).Exists()) {
                if (isDueForQuestion(*entry, now)) {
                    missing.append(key);
                }
            } else if (entry->HasKey(kLastCheckDate)) {
                // A file that is back loses its refusal date, so if it goes missing again the user
                // is asked at once.
                entry->Remove(kLastCheckDate);
            }
        }
        if (!missing.isEmpty()) {
            const bool remove = askToRemoveMissing();
            for (const QString& key : missing) {
                if (remove) {
                    all->Remove(key);
                } else {
                    // Each declined key is stamped with now, which restarts its 30-day quiet
                    // period.
                    all->Value(key).toDictionary()->SetValue(kLastCheckDate, now);
                }
            }
        }
        // This runs even when nothing changed, because save() compares the text and then writes
        // nothing.
        save(*all);
    } catch (const RuntimeException&) {
        // The sweep is a courtesy: whatever went wrong, the settings stay as they were.
    }
}
