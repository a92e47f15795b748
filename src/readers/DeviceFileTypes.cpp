/*
 * Each accessor builds its FileType record in a function-local static on its first call. The
 * record holds the name, extension, Mac type and Mac creator code, in that order. Every later call
 * returns a reference to that same object.
 */
#include "readers/DeviceFileTypes.h"

const FileType& GTPExportFileType::GTechProExport() {
    static const FileType type{"GTechPro Export", "csv", "TEXT", "CvVm"};
    return type;
}

const FileType& GTPRRFileType::GTechProRRDatafile() {
    static const FileType type{"GTechPro RR Datafile", "grr", "Data", "CvVm"};
    return type;
}

const FileType& EdelbrockQuikDataFileType::EdelbrockQuikDataExport() {
    static const FileType type{"Edelbrock QuikData Export", "txt", "TEXT", "VmVm"};
    return type;
}

const FileType& TraqmateFileType::TraqmateFile() {
    static const FileType type{"Traqmate File", "csv", "TEXT", ""};
    return type;
}

const FileType& gtacFileType::gtacDataMessage() {
    static const FileType type{"g-tac Data Message", "txt", "TEXT", "VmVm"};
    return type;
}
