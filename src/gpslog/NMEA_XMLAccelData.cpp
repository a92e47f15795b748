#include "gpslog/NMEA_XMLAccelData.h"

#include "data/DataException.h"
#include "gpslog/NMEA_XMLDataFile.h"
#include "platform/FolderItem.h"

bool NMEA_XMLAccelData::TestFile(const FolderItem& file, bool& cancelled) {
    return file.Exists() && NMEA_XMLDataFile::CheckFile(file);
}

void NMEA_XMLAccelData::LoadFile(const FolderItem& file) {
    mTitle = file.Name();
    const NMEA_XMLDataFile data(file);
    mInternalTitle = data.Title();
    mSamplesPerSecond = data.SamplesPerSecond();
    // The rest of the program steps through samples at this rate.
    if (mSamplesPerSecond < 1) {
        throw DataException(
            QStringLiteral("The file \"%1\" gives %2 samples per second; a recording needs at "
                           "least 1.")
                .arg(mTitle)
                .arg(mSamplesPerSecond));
    }
    mMaxRPM = data.MaxRPM();
    mSessionDate = data.SessionDate();
    const int32_t n = data.NumPoints();
    // The samples first: they refuse a file whose entries are not numbered 0 to n - 1
    // or lack a value, so the first and last entry below are sure to hold a time.
    mEntries.reserve(n);
    for (int32_t i = 0; i < n; ++i) {
        mEntries.emplace_back(data, i);
    }
    if (n > 0) {
        const QStringList timeKey{"timeFromStart"};
        mDurationInSeconds = data.Entry(n - 1, timeKey)->Value("timeFromStart").toDouble() -
                             data.Entry(0, timeKey)->Value("timeFromStart").toDouble();
    }
    FinishLoad();
}
