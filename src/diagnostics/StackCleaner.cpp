/*
 * Rewrites each frame text of a call stack into a readable line, or drops it. CleanMangledFunction
 * sorts each frame. Start-up and event-loop frames go first. Frames without '%' are native and
 * kept only when they look like a C++ signature. The rest are split on '%' into name, result codes
 * and parameter codes. CodeReader reads those codes one character at a time as a small state
 * machine, applying its array and by-reference marks after the last code, and cleanSymbol turns
 * the marker characters in the name into a kind word and parameter prefixes.
 */
#include "diagnostics/StackCleaner.h"

#include "platform/RuntimeException.h"

#include <utility>
#include <vector>

namespace {

// The start-up frames of the method-symbol run time, compared whole.
const QStringList kSymbolStartupFrames{
    QStringLiteral("_RuntimeRegisterAppObject%%o<Application>"),
    QStringLiteral("_NewAppInstance"),
    QStringLiteral("_Main"),
    QStringLiteral("% main"),
    QStringLiteral("_RuntimeRun"),
};

// Our run time's entry, compared whole, and its event loops, compared up to the parameters.
const QStringList kNativeStartupFrames{
    QStringLiteral("_start"),
    QStringLiteral("__libc_start_main"),
    QStringLiteral("__libc_start_call_main"),
    QStringLiteral("main"),
};
const QStringList kEventLoopPrefixes{
    QStringLiteral("QCoreApplication::exec("),
    QStringLiteral("QGuiApplication::exec("),
    QStringLiteral("QApplication::exec("),
    QStringLiteral("QEventLoop::exec("),
    QStringLiteral("App::exec("),
};

bool isStartupFrame(const QString& frame) {
    // Both frame lists are compared whole, so "main" drops only a frame that is exactly "main".
    // The event loops are compared only up to their parameter lists.
    if (kSymbolStartupFrames.contains(frame) || kNativeStartupFrames.contains(frame)) {
        return true;
    }
    for (const QString& prefix : kEventLoopPrefixes) {
        if (frame.startsWith(prefix)) {
            return true;
        }
    }
    return false;
}

// A demangled C++ function has its parameter list; an address the symbol table could not name reads
// "binary(+0x1f) [0x55d0]" and a C function has no parameters to show: neither names one of our functions.
bool isNativeSignature(const QString& frame) {
    return frame.contains(u'(') && !frame.endsWith(u']');
}

// Ready reads a code letter. SignedSize, UnsignedSize, FloatSize and Array each consume exactly
// the one character that follows, while ObjectName consumes every character up to '>'.
enum class CodeState { Ready, SignedSize, UnsignedSize, FloatSize, ObjectName, Array };

struct CodeReader {
    QStringList words;
    std::vector<std::pair<qsizetype, int>> arrayMarks; // word index, dimensions
    std::vector<qsizetype> byRefMarks;                 // word index
    CodeState state = CodeState::Ready;
    QString objectName;

    void readyCode(QChar c) {
        switch (c.unicode()) {
        case 'b':
            words.append(QStringLiteral("boolean"));
            break;
        case 's':
            words.append(QStringLiteral("string"));
            break;
        case 'c':
            words.append(QStringLiteral("color"));
            break;
        case 'i':
            state = CodeState::SignedSize;
            break;
        case 'u':
            state = CodeState::UnsignedSize;
            break;
        case 'f':
            state = CodeState::FloatSize;
            break;
        case 'o':
            state = CodeState::ObjectName;
            objectName.clear();
            break;
        case 'A':
            state = CodeState::Array;
            break;
        case '&':
            // The mark records words.size() before its word exists, so it points at the word the
            // next code appends: in "&s" the mark is 0 and "string" becomes word 0.
            byRefMarks.push_back(words.size());
            break;
        default:
            break; // codes without a word
        }
    }

    void read(QChar c) {
        // A non-digit after a size or array code counts as 0 and is consumed rather than read as a
        // code.
        const int digit = c.isDigit() ? c.digitValue() : 0;
        switch (state) {
        case CodeState::Ready:
            readyCode(c);
            return;
        case CodeState::ObjectName:
            if (c == u'>') {
                words.append(objectName);
                objectName.clear();
                state = CodeState::Ready;
            } else if (c != u'<') {
                objectName += c;
            }
            // Returns rather than breaks, so the state stays ObjectName until '>' arrives and '<'
            // is skipped wherever it appears; a text ending inside a name adds no word.
            return;
        case CodeState::SignedSize:
        case CodeState::UnsignedSize:
            // The digit is a byte count: "i4" gives 4 * 8 = "int32", and "u8" gives "uint64".
            words.append((state == CodeState::SignedSize ? QStringLiteral("int") : QStringLiteral("uint")) +
                         QString::number(digit * 8));
            break;
        case CodeState::FloatSize:
            if (c == u'4') {
                words.append(QStringLiteral("single"));
            } else if (c == u'8') {
                words.append(QStringLiteral("double"));
            }
            break;
        case CodeState::Array:
            // The mark takes the index of the next word, so "A2f8" puts the brackets on "double".
            arrayMarks.emplace_back(words.size(), digit);
            break;
        }
        state = CodeState::Ready;
    }

    // Brackets first, then "byref ", so a by-reference array reads "byref string()". A mark that points past
    // the last word (codes this reader has no word for) is left out.
    void applyMarks() {
        for (const auto& [index, dimensions] : arrayMarks) {
            if (index < words.size()) {
                // Dimensions minus one commas: 2 gives "double(,)", while 1 or 0 both give "()".
                words[index] += u'(' + QString(std::max(dimensions - 1, 0), u',') + u')';
            }
        }
        for (const qsizetype index : byRefMarks) {
            if (index < words.size()) {
                words[index].prepend(QStringLiteral("byref "));
            }
        }
    }
};

// Prefixes the first or last word, when there is one.
void prefixFirst(QStringList& words, const QString& prefix) {
    if (!words.isEmpty()) {
        words.first().prepend(prefix);
    }
}

void prefixLast(QStringList& words, const QString& prefix) {
    if (!words.isEmpty()) {
        words.last().prepend(prefix);
    }
}

QString cleanSymbol(const QString& frame) {
    // Example: "AppProxy.Whoops%b%o<AppProxy>o<RuntimeException>" gives result "boolean" and
    // parameters AppProxy and RuntimeException. The first parameter is dropped as the receiver,
    // giving "Function AppProxy.Whoops( RuntimeException ) as boolean". Fewer than three parts
    // return "", which drops the frame; parts after the third are ignored.
    const QStringList parts = frame.split(u'%');
    if (parts.size() < 3) {
        return {};
    }
    QString name = parts[0];
    const QStringList resultWords = parts[1].isEmpty() ? QStringList() : StackCleaner::ParseParams(parts[1]);
    // Only the last result word is kept, so the line shows a single result type.
    const QString result = resultWords.isEmpty() ? QString() : resultWords.last();
    QStringList parameters = StackCleaner::ParseParams(parts[2]);

    // A name with '$' gets "extends " on its first parameter and keeps that parameter; the
    // receiver check below runs only for names without '$'.
    if (name.contains(u'$')) {
        prefixFirst(parameters, QStringLiteral("extends "));
        name.remove(u'$');
    } else if (!parameters.isEmpty() && parameters.first() == name.section(u'.', 0, 0)) {
        parameters.removeFirst(); // the object the method was called on
    }
    if (name.contains(u'=')) {
        prefixLast(parameters, QStringLiteral("assigns "));
        name.remove(u'=');
    }
    // Both prefixes go on the last parameter, so a name with '=' and '*' turns x into "paramarray
    // assigns x".
    if (name.contains(u'*')) {
        prefixLast(parameters, QStringLiteral("paramarray "));
        name.remove(u'*');
    }
    // A result makes it a Function, no result a Sub; '#' overrides both with Event, while " as
    // type" is still appended for a result.
    QString kind = result.isEmpty() ? QStringLiteral("Sub") : QStringLiteral("Function");
    if (name.contains(u'#')) {
        kind = QStringLiteral("Event");
        name.remove(u'#');
    }

    QString line = kind + u' ' + name;
    line += parameters.isEmpty()
                ? QStringLiteral("()")
                : QStringLiteral("( ") + parameters.join(QStringLiteral(", ")) + QStringLiteral(" )");
    if (!result.isEmpty()) {
        line += QStringLiteral(" as ") + result;
    }
    return line;
}

} // namespace

namespace StackCleaner {

QStringList CleanStack(const RuntimeException& error) {
    return CleanStack(error.stack());
}

QStringList CleanStack(const QStringList& frames) {
    QStringList lines;
    for (const QString& frame : frames) {
        // A dropped frame comes back as "" and is skipped, so the kept lines stay in frame order.
        const QString line = CleanMangledFunction(frame);
        if (!line.isEmpty()) {
            lines.append(line);
        }
    }
    return lines;
}

QString CleanMangledFunction(const QString& frame) {
    if (isStartupFrame(frame)) {
        return {};
    }
    if (!frame.contains(u'%')) {
        return isNativeSignature(frame) ? frame : QString();
    }
    return cleanSymbol(frame);
}

QStringList ParseParams(const QString& codes) {
    CodeReader reader;
    for (const QChar c : codes) {
        reader.read(c);
    }
    reader.applyMarks();
    return reader.words;
}

} // namespace StackCleaner
