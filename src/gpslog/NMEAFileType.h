#pragma once

#include "readers/FileType.h"

// The file type of recorded GPS files, made once on first use and kept for the run.
namespace NMEAFileType {
const FileType& NMEA_XMLDataFile();
}
