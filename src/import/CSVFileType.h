#pragma once

#include "readers/FileType.h"

// The file type of delimited text files, made once on first use and kept for the run.
namespace CSVFileType {
const FileType& CSVFile();
}
