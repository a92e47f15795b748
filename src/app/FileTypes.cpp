/*
 * Lists the seven session file types and turns them into open-dialog filters. GetFileTypes can
 * move the preferred type to the front, and GetFileOpenTypes writes one "Name (*.ext …)" filter
 * per type, followed by the all-files filter.
 */
#include "app/FileTypes.h"

#include "gpslog/NMEAFileType.h"
#include "import/CSVFileType.h"
#include "readers/DeviceFileTypes.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// "*.grr" for each extension of the type; an extension may be written with its dot (".gps").
QStringList patternsOf(const FileType& type) {
    QStringList patterns;
    for (const QString& extension :
         type.Extensions.split(QRegularExpression(QStringLiteral("[;, ]+")), Qt::SkipEmptyParts)) {
        QString bare = extension;
        // Strips every leading dot, so "..log" becomes "*.log".
        while (bare.startsWith(QLatin1Char('.'))) {
            bare.remove(0, 1);
        }
        patterns.append(QStringLiteral("*.") + bare);
    }
    return patterns;
}

QString filterText(const QString& name, const QStringList& patterns) {
    return QStringLiteral("%1 (%2)").arg(name, patterns.join(QLatin1Char(' ')));
}

} // namespace

namespace FileTypes {

void CreateAll() {
    // The creation order differs from the list order: the export type is made before the RR
    // datafile, and CSV before NMEA.
    GTPExportFileType::GTechProExport();
    GTPRRFileType::GTechProRRDatafile();
    EdelbrockQuikDataFileType::EdelbrockQuikDataExport();
    TraqmateFileType::TraqmateFile();
    gtacFileType::gtacDataMessage();
    CSVFileType::CSVFile();
    NMEAFileType::NMEA_XMLDataFile();
}

std::vector<FileType> GetAllFileTypes() {
    return {GTPRRFileType::GTechProRRDatafile(),
            GTPExportFileType::GTechProExport(),
            EdelbrockQuikDataFileType::EdelbrockQuikDataExport(),
            TraqmateFileType::TraqmateFile(),
            gtacFileType::gtacDataMessage(),
            NMEAFileType::NMEA_XMLDataFile(),
            CSVFileType::CSVFile()};
}

std::vector<FileType> GetFileTypes(bool ignoreDefault, const Value& preferredName) {
    std::vector<FileType> types = GetAllFileTypes();
    if (ignoreDefault || preferredName.isNil()) {
        return types;
    }
    const QString name = preferredName.toString();
    const auto preferred =
        std::find_if(types.begin(), types.end(), [&name](const FileType& type) { return type.Name == name; });
    if (preferred != types.end()) {
        // rotate moves only the preferred type to the front and keeps the rest in order: with
        // A,B,C,D and C preferred, the list becomes C,A,B,D.
        std::rotate(types.begin(), preferred, preferred + 1);
    }
    return types;
}

QStringList GetFileOpenTypes(const std::vector<FileType>& types) {
    QStringList filters;
    for (const FileType& type : types) {
        filters.append(filterText(type.Name, patternsOf(type)));
    }
    filters.append(kAllFilesFilter);
    return filters;
}

} // namespace FileTypes
