#pragma once

#include "platform/Value.h"
#include "readers/FileType.h"

#include <QStringList>

#include <vector>

// The kinds of session file the open dialogs offer, in their list order: "GTechPro RR Datafile" first,
// "CSV File" last. The extension never decides which reader reads a file; the reader search does.
namespace FileTypes {

// The filter the open dialogs start on: the reader search, not the name, decides what a file is, and NMEA
// logs come as ".nmea", ".log", ".csv" and more.
inline const QString kAllFilesFilter = QStringLiteral("All files (*)");

// Makes the seven types, in the order the program makes them first at launch, before anything else.
void CreateAll();
// The seven types in list order.
std::vector<FileType> GetAllFileTypes();
// The types with the one named by preferredName (the "DefaultFileType" preference) moved to the front,
// unless ignoreDefault is set; a nil or unknown name leaves the list order.
std::vector<FileType> GetFileTypes(bool ignoreDefault, const Value& preferredName);
// The open dialog's filters: one per type in their order, then kAllFilesFilter.
QStringList GetFileOpenTypes(const std::vector<FileType>& types);

} // namespace FileTypes
