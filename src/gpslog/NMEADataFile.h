#pragma once

#include "data/AccelDataOf.h"
#include "gpslog/NMEADataEntry.h"
#include "gpslog/NMEAParser.h"
#include "gpslog/UtcClock.h"

#include <vector>

class LineStream;
class QIODevice;

// The session data source of NMEA 0183 text logs: one sample per RMC fix, or per
// record of a data logger's MQGGA, MQGGG and MQVTG sentences. A logger's
// accelerations are calibrated against its mounting; otherwise the g values are
// derived from the change of GPS velocity.
class NMEADataFile : public AccelDataOf<NMEADataEntry> {
public:
    explicit NMEADataFile(UtcClock clock = systemUtcClock());

protected:
    // True when the file's lines are sentences, or when it holds at least two complete
    // samples. Never raises: a file that cannot be read or judged is simply not a log.
    bool TestFile(const FolderItem& file, bool& cancelled) override;
    void LoadFile(const FolderItem& file) override;
    bool HasLocationData() const override { return true; }
    bool HasMPHData() const override { return hasMPH; }
    bool SupportsRPM() const override { return false; }

    // Whether the log holds at least two complete samples; a sentence too short for its
    // parser raises.
    bool HoldsTwoCompleteSamples(QIODevice& file) const;

private:
    struct Calibration;

    // The next sample of the log, joining a logger record's three lines into one;
    // nothing for a line that gives no sample.
    static std::optional<NMEASentence> ParseLine(LineStream& lines, NMEAParser::UnitType units,
                                                 std::vector<NMEASentence>& kept,
                                                 NMEAParser::CalcLevelType& calcLevel, QDate todayUtc);
    // A sample is complete when it has a date, a position, a heading and a speed.
    static bool HasRequiredKeys(const NMEASentence& sample);

    // Whole samples per second; 0 when the log gives no usable rate.
    static int32_t SampleRate(size_t sampleCount, qint64 durationMsecs);

    // Hands each complete sample of the log to take, in order, until it answers false. earlier holds the
    // sentences a later line may complete (take keeps it: every sample, or only the last).
    template <class Take>
    void ScanCompleteSamples(QIODevice& file, std::vector<NMEASentence>& earlier, Take take) const;
    // At most limit samples, read into room for limit: a load gives the count of its fixes, so the samples
    // (a few hundred bytes each) are never moved to a larger vector as they come.
    std::vector<NMEASentence> ReadCompleteSamples(QIODevice& file, size_t limit) const;
    // The complete samples counted with the first and last time, holding none of them: a log is refused
    // for its rate from these before its samples take memory (ten million fixes of one second took 4 GB).
    struct FixCount {
        size_t fixes = 0;
        qint64 firstMsecs = 0;
        qint64 lastMsecs = 0;
    };
    FixCount CountCompleteSamples(QIODevice& file) const;
    Calibration Calibrate(const std::vector<NMEASentence>& samples, const QString& name) const;
    void SetTimeBase(const std::vector<NMEASentence>& samples, const QString& name);
    // The g values of a sample: a logger's calibrated readings, or the change of GPS velocity.
    struct Reading {
        double longG;
        double latG;
        double vertG;
    };
    static std::vector<Reading> CalibratedReadings(const std::vector<NMEASentence>& samples,
                                                   const Calibration& calibration);
    std::vector<Reading> DerivedReadings(const std::vector<NMEASentence>& samples,
                                         const std::vector<double>& times) const;
    // The time of each fix from the first, in seconds.
    std::vector<double> SampleTimes(const std::vector<NMEASentence>& samples) const;
    // Whether every fix lies one sample after the one before; such a log is shown fix by fix.
    bool FixesOnGrid(const std::vector<double>& times) const;
    void AddFixSamples(const std::vector<NMEASentence>& samples, const std::vector<Reading>& readings,
                       const std::vector<double>& times);
    // The rate's grid from the first fix to the last, each fix at its own time and the grid between fixes
    // (a stretch of lost fixes) interpolated.
    void AddGridSamples(const std::vector<NMEASentence>& samples, const std::vector<Reading>& readings,
                        const std::vector<double>& times);

    UtcClock mClock;
    bool hasMPH = false;
};
