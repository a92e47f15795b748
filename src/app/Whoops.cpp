/*
 * Turns an uncaught exception into the error dialog. ExceptionName picks a name from a table of
 * dynamic_cast tests, and Frames takes the cleaned call stack of runtime exceptions. BuildTexts
 * joins these into the dialog and report lines, and Show asks the current Prompter and acts on the
 * answer. The report and quit actions are injected callbacks, either of which may be empty.
 */
#include "app/Whoops.h"

#include "diagnostics/StackCleaner.h"
#include "platform/Prompter.h"
#include "platform/RuntimeException.h"

namespace {

// The classes the dialog names, in the order they are tried; a subclass takes the name of the first class
// in this order that it derives from.
template <class Exception> bool isA(const std::exception& error) {
    return dynamic_cast<const Exception*>(&error) != nullptr;
}

// std::bad_alloc is listed under a name other than its own class name.
const struct {
    bool (*matches)(const std::exception&);
    const char* name;
} kNames[] = {
    {isA<IllegalCastException>, "IllegalCastException"},
    {isA<KeyNotFoundException>, "KeyNotFoundException"},
    {isA<NilObjectException>, "NilObjectException"},
    {isA<OutOfBoundsException>, "OutOfBoundsException"},
    {isA<std::bad_alloc>, "OutOfMemoryException"},
    {isA<ThreadAlreadyRunningException>, "ThreadAlreadyRunningException"},
    {isA<TypeMismatchException>, "TypeMismatchException"},
    {isA<UnsupportedFormatException>, "UnsupportedFormatException"},
    {isA<XmlException>, "XMLException"},
};

constexpr char kMakerSite[] = "velmora.example.org";

} // namespace

Whoops::Whoops(std::function<void(const QString&)> sendReport, std::function<void()> quit, bool preliminary,
               bool mailWhoops)
    : mSendReport(std::move(sendReport)), mQuit(std::move(quit)), mPreliminary(preliminary),
      mMailWhoops(mailWhoops) {}

// When no entry matches, the result is empty, and the head built in BuildTexts then starts with "
// (".
QString Whoops::ExceptionName(const std::exception& error) {
    for (const auto& entry : kNames) {
        if (entry.matches(error)) {
            return QString::fromLatin1(entry.name);
        }
    }
    return {};
}

QStringList Whoops::Frames(const std::exception& error) {
    const auto* runtime = dynamic_cast<const RuntimeException*>(&error);
    if (!runtime) {
        return {};
    }
    return StackCleaner::CleanStack(*runtime);
}

// An exception without frames (any that is not of the runtime family) still gives clean texts: the parts
// that would name a frame are left out.
Whoops::Texts Whoops::BuildTexts(const QString& name, int errorNumber, const QString& message,
                                 const QStringList& frames, bool preliminary) {
    // Example: name NilObjectException, number 0, message "x" and frames A, B, C give errorLine
    // "NilObjectException (0, x) at A" and reportText "NilObjectException (0, x) at A, A, B, C".
    // When not preliminary, shownText is the errorLine followed by ", B".
    QString head = name + QStringLiteral(" (") + QString::number(errorNumber);
    if (!message.isEmpty()) {
        head += QStringLiteral(", ") + message;
    }
    head += u')';

    Texts texts;
    texts.errorLine = frames.isEmpty() ? head : head + QStringLiteral(" at ") + frames.first();
    texts.reportText = frames.isEmpty()
                           ? texts.errorLine
                           : texts.errorLine + QStringLiteral(", ") + frames.join(QStringLiteral(", "));
    // A preliminary build shows the full report. Otherwise the dialog adds only the second frame,
    // if there is one, to the error line.
    if (preliminary) {
        texts.shownText = texts.reportText;
    } else {
        texts.shownText =
            frames.size() >= 2 ? texts.errorLine + QStringLiteral(", ") + frames[1] : texts.errorLine;
    }
    return texts;
}

bool Whoops::Show(const std::exception& error) const {
    const auto* runtime = dynamic_cast<const RuntimeException*>(&error);
    // Runtime exceptions carry their own message and number. Any other exception uses what(), read
    // in the local 8-bit encoding, with number 0.
    const QString message = runtime ? runtime->message() : QString::fromLocal8Bit(error.what());
    const Texts texts = BuildTexts(ExceptionName(error), runtime ? runtime->errorNumber() : 0, message,
                                   Frames(error), mPreliminary);

    PromptQuestion question;
    question.icon = PromptIcon::Caution;
    question.title = QStringLiteral("Error Message");
    question.message = texts.shownText;
    if (mMailWhoops) {
        question.explanation =
            QStringLiteral("Would you like to send this information to the makers of Velmora at %1?")
                .arg(QLatin1String(kMakerSite));
    }
    question.actionButton = QStringLiteral("Quit");
    question.cancelButton = QStringLiteral("Ignore");
    // With mailing off, the alternate button reads Debugger, and choosing it returns true at once,
    // just as Ignore does.
    question.alternateButton = mMailWhoops ? QStringLiteral("Send report") : QStringLiteral("Debugger");

    PromptChoice choice = Prompter::current().ask(question);
    if (choice == PromptChoice::Alternate) {
        if (!mMailWhoops) {
            return true;
        }
        if (mSendReport) {
            mSendReport(texts.reportText);
        }
        // Once the report is on its way the dialog comes back without the offer to send.
        question.alternateButton.clear();
        question.explanation.clear();
        choice = Prompter::current().ask(question);
    }
    // Quit calls the quit callback and returns false, Ignore returns true, and any other choice
    // returns false.
    if (choice == PromptChoice::Action) {
        if (mQuit) {
            mQuit();
        }
        return false;
    }
    return choice == PromptChoice::Cancel;
}
