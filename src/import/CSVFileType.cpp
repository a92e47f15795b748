/*
 * Returns one function-local static FileType, built on the first call.
 */
#include "import/CSVFileType.h"

const FileType& CSVFileType::CSVFile() {
    static const FileType type{"CSV File", "csv", "TEXT", "VmVm"};
    return type;
}
