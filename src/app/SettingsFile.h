#pragma once

#include "core/XmlDictionaryExt.h"
#include "platform/Dictionary.h"
#include "platform/FolderItem.h"

#include <QByteArray>

#include <functional>

// One of the program's settings files: a dictionary in the XML dictionary format, printed one element per
// line. Files are replaced atomically and only when their text changes, and a file that cannot be read is
// never silently lost: it is kept beside the original as "<name>.bad" before anything replaces it.
namespace SettingsFile {

// What a file holds, as the messages about it name it and tell what becomes of it.
enum class Contents { Settings, ErrorReports };

// The dictionary in the file; null when the file does not exist or cannot be read or parsed. A file that
// exists but cannot be parsed is first copied to "<name>.bad" (replacing an older copy). One that exists but
// cannot be read at all, or is no regular file (a pipe or a device, never opened for reading), is moved
// there, so that nothing saved later replaces it; where it cannot be moved, it is left alone and no later
// save in this run replaces it. Either way the user is told.
DictionaryPtr Load(const FolderItem& file,
                   const XmlDictionaryExt::FolderItemResolutionDelegate& resolver = {},
                   Contents contents = Contents::Settings);

// The printed text of the dictionary, as it is stored.
QByteArray Text(const Dictionary& dictionary);

// Writes text unless the file already holds exactly that text. The old file is replaced in one step, so a
// failed write leaves it as it was, and the user hears of the first failure for each file in a run. A file
// that is no regular file (a device or a pipe, also behind a link) is never replaced. True when the file
// holds the text afterwards.
bool WriteIfChanged(const FolderItem& file, const QByteArray& text, Contents contents = Contents::Settings);

// Where the messages about unreadable and unsaved files go (any thread may report). Without one they go to
// the prompter at once on the main thread and queued from any other. Returns the one it replaces.
using ProblemReporter = std::function<void(const QString& message)>;
ProblemReporter SetProblemReporter(ProblemReporter reporter);

// Forgets which files were refused or reported in this run (for tests).
void ResetProblems();

} // namespace SettingsFile
