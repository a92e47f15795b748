/*
 * Reads, prints and writes settings dictionaries as XML files, and keeps the user's data when a
 * file cannot be read. Load moves an unreadable file aside; when it cannot, Load records the path
 * in the shared Problems, so that WriteIfChanged later refuses to replace it. A file that reads
 * but does not parse is copied to the ".bad" path instead. WriteIfChanged skips text already on
 * disk and reports only the first failure for each path. Every access to Problems takes its mutex.
 * Messages go to the installed reporter, or without one to the prompter on the application's
 * thread.
 */
#include "app/SettingsFile.h"

#include "core/XMLDocumentToFormattedString.h"
#include "core/XmlDocument.h"
#include "platform/Prompter.h"
#include "platform/QtBoundary.h"
#include "platform/RegularFile.h"
#include "platform/RuntimeException.h"
#include "platform/SafeSave.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QThread>

#include <cstdio>

namespace {

// What a run has learnt about its settings files: the files it must not replace (unreadable and not
// movable aside) and the files whose failed save the user has already heard of.
struct Problems {
    // Guards the other three members; it is held only briefly and never while a message is shown.
    QMutex lock;
    QSet<QString> keepAsTheyAre;
    QSet<QString> unsavedReported;
    SettingsFile::ProblemReporter reporter;
};

Problems& problems() {
    // A function-local static, built at first use and shared by every thread of the run.
    static Problems shared;
    return shared;
}

void showToUser(const QString& message) {
    QCoreApplication* application = QCoreApplication::instance();
    // Without an application object, or on its thread, the prompter is called directly. From any
    // other thread the message is queued to the application's thread and run inside
    // QtBoundary::Run.
    if (!application || QThread::currentThread() == application->thread()) {
        Prompter::current().message(message);
        return;
    }
    QMetaObject::invokeMethod(
        application, [message] { QtBoundary::Run([&] { Prompter::current().message(message); }); },
        Qt::QueuedConnection);
}

void report(const QString& message) {
    SettingsFile::ProblemReporter reporter;
    {
        const QMutexLocker lock(&problems().lock);
        // The reporter is copied under the lock and called after the lock is released. A reporter
        // that calls SetProblemReporter therefore does not wait on a mutex this thread already
        // holds.
        reporter = problems().reporter;
    }
    if (reporter) {
        reporter(message);
    } else {
        showToUser(message);
    }
}

QString badCopyPath(const FolderItem& file) {
    return file.AbsolutePath() + QStringLiteral(".bad");
}

void keepDamagedCopy(const FolderItem& file, const QByteArray& text) {
    saveFileAtomically(badCopyPath(file), text);
}

// The messages about one kind of file: %1 its name, %2 the reason, %3 the name of the copy set aside.
struct Wording {
    QString setAside;
    QString keptInPlace;
    QString unsaved;
};

const Wording& wordingFor(SettingsFile::Contents contents) {
    static const Wording settings{
        QStringLiteral(
            "Velmora could not read its settings file \"%1\" (%2). The file was kept as \"%3\", and "
            "Velmora goes on with default settings."),
        QStringLiteral(
            "Velmora could not read its settings file \"%1\" (%2). It goes on with default settings "
            "and will not save over that file in this run."),
        QStringLiteral(
            "Velmora could not save its settings file \"%1\" (%2). The file on disk was left as it "
            "was; changes to these settings are lost when Velmora quits.")};
    static const Wording errorReports{
        QStringLiteral(
            "Velmora could not read its saved error reports \"%1\" (%2). The file was kept as "
            "\"%3\": the reports in it are not offered for sending, and new error reports are saved "
            "in a new file."),
        QStringLiteral(
            "Velmora could not read its saved error reports \"%1\" (%2). The reports in it are not "
            "offered for sending, and Velmora will not save over that file in this run: error reports "
            "that are not sent are lost when it quits."),
        QStringLiteral(
            "Velmora could not save its error reports in \"%1\" (%2). The file on disk was left as it "
            "was; error reports that are not sent are lost when Velmora quits.")};
    // Any value other than ErrorReports gets the settings wording.
    return contents == SettingsFile::Contents::ErrorReports ? errorReports : settings;
}

// The file exists but cannot be read: the user's settings are in it, so it goes aside before the defaults the
// program now starts from can be saved over it.
void setAsideUnreadable(const FolderItem& file, const QString& reason, const Wording& wording) {
    const QString aside = badCopyPath(file);
    QFile::remove(aside);
    // Not QFile::rename: where renaming fails it copies the file, and reading a pipe would hang.
    if (std::rename(QFile::encodeName(file.AbsolutePath()).constData(),
                    QFile::encodeName(aside).constData()) == 0) {
        report(wording.setAside.arg(file.Name(), reason, FolderItem(aside).Name()));
        return;
    }
    {
        const QMutexLocker lock(&problems().lock);
        // Recorded by absolute path: mustKeep checks the same path, so WriteIfChanged refuses and
        // the unreadable file outlives this run's saves.
        problems().keepAsTheyAre.insert(file.AbsolutePath());
    }
    report(wording.keptInPlace.arg(file.Name(), reason));
}

bool mustKeep(const FolderItem& file) {
    const QMutexLocker lock(&problems().lock);
    return problems().keepAsTheyAre.contains(file.AbsolutePath());
}

void reportUnsaved(const FolderItem& file, const QString& reason, const Wording& wording) {
    {
        const QMutexLocker lock(&problems().lock);
        if (problems().unsavedReported.contains(file.AbsolutePath())) {
            return;
        }
        // The path is marked before the report, so of several failures for one path, even from
        // different threads, only the first is told.
        problems().unsavedReported.insert(file.AbsolutePath());
    }
    report(wording.unsaved.arg(file.AbsolutePath(), reason));
}

} // namespace

namespace SettingsFile {

DictionaryPtr Load(const FolderItem& file, const XmlDictionaryExt::FolderItemResolutionDelegate& resolver,
                   Contents contents) {
    // A file that does not exist is not a problem: null, with no message and no copy.
    if (file.IsNull() || !QFileInfo::exists(file.AbsolutePath())) {
        return nullptr;
    }
    QFile input(file.AbsolutePath());
    QString whyNot;
    if (!openRegularFileForReading(input, &whyNot)) {
        setAsideUnreadable(file, whyNot, wordingFor(contents));
        return nullptr;
    }
    const QByteArray text = input.readAll();
    if (input.error() != QFileDevice::NoError) {
        input.close();
        setAsideUnreadable(file, input.errorString(), wordingFor(contents));
        return nullptr;
    }
    try {
        return XmlDictionaryExt::ToDictionary(text, resolver);
    } catch (const RuntimeException&) {
        // Unlike an unreadable file, the damaged one stays in place and the next save replaces it;
        // only its bytes survive in the ".bad" copy.
        keepDamagedCopy(file, text);
        return nullptr;
    }
}

QByteArray Text(const Dictionary& dictionary) {
    XmlDocument document;
    XmlDictionaryExt::ToXmlNode(dictionary, document);
    return XMLDocumentToFormattedString::ToFormattedString(document);
}

bool WriteIfChanged(const FolderItem& file, const QByteArray& text, Contents contents) {
    if (mustKeep(file)) {
        return false;
    }
    QFile existing(file.AbsolutePath());
    // Equal text means no write at all. A file that cannot be opened is not compared, and the save
    // below decides.
    if (openRegularFileForReading(existing) && existing.readAll() == text) {
        return true;
    }
    existing.close();
    QString reason;
    if (saveFileAtomically(file.AbsolutePath(), text, &reason)) {
        return true;
    }
    reportUnsaved(file, reason, wordingFor(contents));
    return false;
}

ProblemReporter SetProblemReporter(ProblemReporter reporter) {
    const QMutexLocker lock(&problems().lock);
    // The swap installs the new reporter and leaves the old one in reporter, which is returned.
    std::swap(problems().reporter, reporter);
    return reporter;
}

void ResetProblems() {
    const QMutexLocker lock(&problems().lock);
    // The reporter itself stays installed.
    problems().keepAsTheyAre.clear();
    problems().unsavedReported.clear();
}

} // namespace SettingsFile
