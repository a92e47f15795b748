/*
 * Captures the call stack when a RuntimeException is built, turning each backtrace frame into a
 * demangled function name for the error dialog and reports.
 */
#include "platform/RuntimeException.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace {

// backtrace_symbols gives "binary(mangled+0x1f) [0xaddr]"; keep the binary and
// the demangled function where there is one.
QString demangleFrame(const char* symbol) {
    const QByteArray text(symbol);
    const qsizetype open = text.indexOf('(');
    const qsizetype plus = text.indexOf('+', open);
    // A frame without parentheses, or with an empty name as in "app(+0x1f) [0x4005]", is kept
    // whole.
    if (open < 0 || plus <= open + 1) {
        return QString::fromLocal8Bit(text);
    }
    const QByteArray mangled = text.mid(open + 1, plus - open - 1);
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled.constData(), nullptr, nullptr, &status), &std::free);
    // A name that does not demangle, such as the C symbol main, keeps its raw spelling; _Z3foov
    // becomes foo().
    const QByteArray name = (status == 0 && demangled) ? QByteArray(demangled.get()) : mangled;
    return QString::fromLocal8Bit(name);
}

} // namespace

QStringList captureStack(int skipFrames) {
    constexpr int kMaxFrames = 64;
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, count), &std::free);
    QStringList stack;
    if (!symbols) {
        return stack;
    }
    // Frame 0 is captureStack itself; the constructor passes 1 to drop its own frame as well.
    for (int i = 1 + skipFrames; i < count; ++i) {
        stack.append(demangleFrame(symbols.get()[i]));
    }
    return stack;
}

RuntimeException::RuntimeException(QString message, int errorNumber)
    : mMessage(std::move(message)), mErrorNumber(errorNumber), mStack(captureStack(1)),
      mWhat(mMessage.toUtf8()) {}
