#pragma once

#include <QString>
#include <QStringList>

class RuntimeException;

// Turns the call stack of an exception into readable lines for error texts and reports.
//
// Two kinds of frame text arrive. The method-symbol form "Name%result codes%parameter codes" (type codes of
// one letter: "AppProxy.Whoops%b%o<AppProxy>o<RuntimeException>") becomes "Function AppProxy.Whoops(
// RuntimeException ) as boolean". Our own frames are already demangled C++ signatures
// ("Whoops::Show(std::exception const&) const"): they are kept as they stand. Dropped in both kinds: the
// frames of the run time's start-up and event loop, and frames that name no function.
//
// Nothing here throws or reads past a word, whatever the frame text: the unhandled-exception path calls it.
namespace StackCleaner {

// One cleaned line per kept frame of error's stack, innermost first; empty for a stack without frames.
QStringList CleanStack(const RuntimeException& error);
QStringList CleanStack(const QStringList& frames);

// The cleaned line of one frame text, or "" when the frame is dropped.
QString CleanMangledFunction(const QString& frame);

// The words of a run of type codes, in order: "i4&sA2f8" gives int32, byref string, double(,).
QStringList ParseParams(const QString& codes);

} // namespace StackCleaner
