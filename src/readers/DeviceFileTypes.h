#pragma once

#include "readers/FileType.h"

// The file types of the device readers, made once on first use and kept for the run.

namespace GTPExportFileType {
const FileType& GTechProExport();
}

namespace GTPRRFileType {
const FileType& GTechProRRDatafile();
}

namespace EdelbrockQuikDataFileType {
const FileType& EdelbrockQuikDataExport();
}

namespace TraqmateFileType {
const FileType& TraqmateFile();
}

namespace gtacFileType {
const FileType& gtacDataMessage();
}
