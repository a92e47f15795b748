// Every line of the input through the sentence parser, the lines of one input
// sharing the list of earlier sentences as a log's lines do; then the whole input as
// a log file through recognition and, when recognised, a load.
#include "core/LineStream.h"
#include "gpslog/NMEADataFile.h"
#include "gpslog/NMEAParser.h"
#include "platform/FolderItem.h"
#include "platform/RuntimeException.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const QDateTime kNow(QDate(2024, 2, 29), QTime(23, 59, 30), Qt::UTC);

constexpr double kMetresToFeet = 3.280839895;

// What may become a sample lies on the globe, moves forwards slower than 1,000 knots on a course from 0 to
// 360 degrees: whatever the line read, a reading beyond those is no fix.
bool isPossibleFix(const NMEASentence& sentence) {
    constexpr double kMaxFeetPerSecond = 1000 * 1.687809857094443;
    const double velocity = sentence.velocity.value_or(0);
    const double heading = sentence.heading.value_or(0);
    return std::abs(sentence.latitude.value_or(0)) <= 90 && std::abs(sentence.longitude.value_or(0)) <= 180 &&
           velocity >= 0 && velocity <= kMaxFeetPerSecond && heading >= 0 && heading <= 360;
}

bool mayBecomeASample(const NMEASentence& sentence) {
    return sentence.locked.value_or(false) || sentence.key.starts_with("MQGGA");
}

// An altitude read from metres (its unit letter, field 10, is "M") lies from -1,000 m to 100,000 m, in feet
// here; a logger record in another unit keeps its number as written.
bool isPossibleAltitude(QByteArrayView line, const NMEASentence& sentence) {
    const std::optional<QByteArrayView> body = NMEAParser::FramedBody(line);
    const QList<QByteArray> fields = body ? body->toByteArray().split(',') : QList<QByteArray>();
    if (fields.size() <= 10 || fields[10].compare("M", Qt::CaseInsensitive) != 0) {
        return true;
    }
    const double altitude = sentence.altitude.value_or(0);
    return altitude >= -1000 * kMetresToFeet && altitude <= 100000 * kMetresToFeet;
}

void parseEachLine(QByteArrayView text) {
    LineStream lines(text, LineStream::FinalLineEnd::GivesNothing);
    std::vector<NMEASentence> earlier;
    NMEAParser::CalcLevelType calcLevel = NMEAParser::kCalcFromPositions;
    while (!lines.AtEnd()) {
        try {
            const QByteArrayView line = lines.ReadLine();
            if (auto sentence =
                    NMEAParser::ParseLine(line, NMEAParser::kUnitsFeet, earlier, calcLevel, kNow.date())) {
                if (mayBecomeASample(*sentence) && !isPossibleAltitude(line, *sentence)) {
                    std::abort();
                }
                earlier.push_back(std::move(*sentence));
            }
        } catch (const OutOfBoundsException&) {
            // A valid sentence with too few fields: the one error the parser raises.
        }
    }
    for (const NMEASentence& sentence : earlier) {
        if (mayBecomeASample(sentence) && !isPossibleFix(sentence)) {
            std::abort();
        }
    }
}

void readAsLog(QByteArrayView text) {
    static QTemporaryDir folder;
    const QString path = folder.filePath("input.nmea");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            return;
        }
        file.write(text.data(), text.size());
    }
    const FolderItem item(path);
    NMEADataFile log([] { return kNow; });
    bool cancelled = false;
    if (log.IsMyFile(item, cancelled)) {
        try {
            log.ReadFile(item);
        } catch (const RuntimeException&) {
            // Refused with a message: what the program shows the user.
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView text(reinterpret_cast<const char*>(data), qsizetype(size));
    parseEachLine(text);
    readAsLog(text);
    return 0;
}
