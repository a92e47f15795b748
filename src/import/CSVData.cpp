/*
 * Builds a session from a delimited text file. TestFile runs the column-mapping dialog, whose
 * series reach ImportData: a refused series leaves a reason, and the test then fails with a
 * message, while an accepted one is kept in mSeries. LoadFile turns the kept series into entries,
 * one per row or on an even grid, records the largest RPM, the date and the duration, and then
 * drops the series.
 */
#include "import/CSVData.h"

#include "core/IntegerMath.h"
#include "data/EvenGrid.h"
#include "import/DelimitedImportPrompter.h"
#include "import/DelimitedText.h"
#include "import/SampleRate.h"
#include "platform/FolderItem.h"
#include "platform/Prompter.h"

#include <QFileInfo>

#include <algorithm>

bool CSVData::TestFile(const FolderItem& file, bool& cancelled) {
    // Both are cleared first so that an earlier file's series or refusal cannot answer for this
    // one.
    mSeries = {};
    mRefusal.clear();
    if (!DelimitedText::HoldsText(file)) {
        // Empty or binary: a grid of nothing or of garbage helps no one; the search says "not supported".
        return false;
    }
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
    // With no times kept, from a dialog closed without import or an empty series, the file is not
    // claimed.
    return !mSeries.times.empty();
}

void CSVData::ImportData(ImportSeries series) {
    mRefusal = ImportRefusal(series);
    if (mRefusal.isEmpty()) {
        mSeries = std::move(series);
    }
}

void CSVData::AddRowSamples() {
    mEntries.reserve(mSeries.times.size());
    for (size_t i = 0; i < mSeries.times.size(); ++i) {
        // Vectors are read at index i; rpms and mphs are read only when their flag says they hold
        // one value per time.
        CSVDataEntry& entry = mEntries.emplace_back(mSeries.times[i], mSeries.longitudinal[i],
                                                    mSeries.lateral[i], mHasRPMData ? mSeries.rpms[i] : 0);
        if (mHasSpeedData) {
            entry.LockMPH(mSeries.mphs[i]);
        }
    }
}

void CSVData::AddGridSamples() {
    const std::vector<double>& times = mSeries.times;
    const EvenGrid::Limits limits{EvenGrid::kMaxImportSeconds,
                                  static_cast<double>(DelimitedText::MaxFileSize())};
    const std::vector<EvenGrid::Place> places =
        EvenGrid::Places(times, mSamplesPerSecond, sizeof(CSVDataEntry), limits, mTitle);
    mEntries.reserve(places.size());
    for (const EvenGrid::Place& place : places) {
        auto between = [&place](const auto& series) {
            // Each grid place lies between the rows at before and after, and every column is
            // interpolated at its fraction; RPM is then rounded to a whole number.
            return EvenGrid::Lerp(series[place.before], series[place.after], place.fraction);
        };
        // Place times are added to the first row's time, which puts the grid back on the file's
        // clock.
        CSVDataEntry& entry = mEntries.emplace_back(
            times.front() + place.time, between(mSeries.longitudinal), between(mSeries.lateral),
            mHasRPMData ? IntegerMath::IRound(between(mSeries.rpms)) : 0);
        if (mHasSpeedData) {
            entry.LockMPH(between(mSeries.mphs));
        }
    }
}

void CSVData::LoadFile(const FolderItem& file) {
    mTitle = file.Name();
    const std::vector<double>& times = mSeries.times;
    // An optional column counts as present only when its length equals that of the times.
    mHasSpeedData = mSeries.mphs.size() == times.size();
    mHasRPMData = mSeries.rpms.size() == times.size();
    mSamplesPerSecond = SampleRate::Require(times, mTitle);

    mEntries.clear();
    if (SampleRate::IsEven(times)) {
        AddRowSamples();
    } else {
        AddGridSamples();
    }
    int32_t largestRPM = 0;
    for (const CSVDataEntry& entry : mEntries) {
        largestRPM = std::max(largestRPM, entry.RPM());
    }
    mSessionDate = QFileInfo(file.AbsolutePath()).lastModified();
    mMaxRPM = largestRPM;
    mDurationInSeconds = times.back();
    mSeries = {}; // the samples hold it all now
    FinishLoad();
}
