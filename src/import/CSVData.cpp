#include "import/CSVData.h"

#include "import/DelimitedImportPrompter.h"
#include "import/SampleRate.h"
#include "platform/FolderItem.h"
#include "platform/Prompter.h"

#include <QFileInfo>

#include <algorithm>

bool CSVData::TestFile(const FolderItem& file, bool& cancelled) {
    mSeries = {};
    mRefusal.clear();
    try {
        cancelled = DelimitedImportPrompter::current().Run(file, *this);
    } catch (const RuntimeException& error) {
        // A file that vanished or cannot be read is the user's to hear about, not an internal error.
        Prompter::current().message(error.message());
        cancelled = true;
        return false;
    }
    if (!mRefusal.isEmpty()) {
        // The user chose this file's columns: "not a supported file" would not tell them what is wrong.
        Prompter::current().message(
            QStringLiteral("Velmora cannot import \"%1\": %2").arg(file.Name(), mRefusal));
        cancelled = true;
        return false;
    }
    return !mSeries.times.empty();
}

void CSVData::ImportData(ImportSeries series) {
    mRefusal = ImportRefusal(series);
    if (mRefusal.isEmpty()) {
        mSeries = std::move(series);
    }
}

void CSVData::LoadFile(const FolderItem& file) {
    mTitle = file.Name();
    const std::vector<double>& times = mSeries.times;
    mHasSpeedData = mSeries.mphs.size() == times.size();
    mHasRPMData = mSeries.rpms.size() == times.size();
    mSamplesPerSecond = SampleRate::Require(times, mTitle);

    mEntries.clear();
    mEntries.reserve(times.size());
    int32_t largestRPM = 0;
    for (size_t i = 0; i < times.size(); ++i) {
        const int32_t rpm = mHasRPMData ? mSeries.rpms[i] : 0;
        largestRPM = std::max(largestRPM, rpm);
        CSVDataEntry& entry =
            mEntries.emplace_back(times[i], mSeries.longitudinal[i], mSeries.lateral[i], rpm);
        if (mHasSpeedData) {
            entry.LockMPH(mSeries.mphs[i]);
        }
    }
    mSessionDate = QFileInfo(file.AbsolutePath()).lastModified();
    mMaxRPM = largestRPM;
    mDurationInSeconds = times.back();
    mSeries = {}; // the samples hold it all now
    FinishLoad();
}
