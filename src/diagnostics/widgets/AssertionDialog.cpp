/*
 * Serves as the assert handler: each failed assertion that is not yet disabled is put to the
 * tester through the Prompter on the main thread. "Disable" answers are remembered in a
 * mutex-guarded set keyed by location plus condition text. Failed does the filtering and the
 * thread hop, and ask shows the prompt and acts on the answer.
 */
#include "diagnostics/widgets/AssertionDialog.h"

#include "core/Debugging.h"
#include "diagnostics/StackCleaner.h"
#include "platform/Prompter.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <csignal>

namespace {

// Linux reports a nonzero TracerPid in /proc/self/status while a tracer is attached; where the
// file cannot be opened the answer is no.
bool debuggerAttached() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return false;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("TracerPid:")) {
            // Skips the 10 characters of "TracerPid:"; "TracerPid:\t0" trims to 0, so no tracer.
            return line.mid(10).trimmed().toInt() != 0;
        }
    }
    return false;
}

} // namespace

void AssertionDialog::Install() {
    Debugging::InstallAssertHandler(
        [this](const QString& conditionText, const QString& message, const QString& location) {
            Failed(conditionText, message, location);
        });
}

bool AssertionDialog::IsDisabled(const QString& location, const QString& conditionText) const {
    const QMutexLocker lock(&mLock);
    return mAssertDicts.contains(location + conditionText);
}

void AssertionDialog::Failed(const QString& conditionText, const QString& message, const QString& location) {
    if (!mPreliminary) {
        return;
    }
    const QString where =
        location.isEmpty() ? StackCleaner::CleanMangledFunction(Debugging::AssertCallerFrame()) : location;
    if (IsDisabled(where, conditionText)) {
        return;
    }
    QCoreApplication* application = QCoreApplication::instance();
    // With no application object, or on its thread, the question is asked right here.
    if (application != nullptr && QThread::currentThread() != application->thread()) {
        // Dialogs belong to the main thread; this thread waits for the answer like the caller expects.
        QMetaObject::invokeMethod(
            application, [&] { ask(conditionText, message, where); }, Qt::BlockingQueuedConnection);
        return;
    }
    ask(conditionText, message, where);
}

void AssertionDialog::ask(const QString& conditionText, const QString& message, const QString& location) {
    PromptQuestion question;
    question.icon = PromptIcon::Caution;
    question.title = QStringLiteral("Assert");
    question.message = QStringLiteral("Assert");
    question.explanation =
        QStringLiteral("At ") + location + u'\n' + message + QStringLiteral(" (") + conditionText + u')';
    question.actionButton = QStringLiteral("Continue");
    question.alternateButton = QStringLiteral("Disable");
    question.cancelButton = QStringLiteral("Debugger");
    switch (Prompter::current().ask(question)) {
    case PromptChoice::Alternate: {
        const QMutexLocker lock(&mLock);
        // Same key as IsDisabled, built from the location that was shown.
        mAssertDicts.insert(location + conditionText);
        break;
    }
    case PromptChoice::Cancel:
        // Without a tracer, SIGTRAP's default action would end the program, so "Debugger" then
        // acts as "Continue".
        if (debuggerAttached()) {
            std::raise(SIGTRAP);
        }
        break;
    case PromptChoice::Action:
        break;
    }
}
