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

// What may become a sample lies on the globe and moves slower than 1,000 knots: whatever the line read, a
// reading beyond those is no fix.
bool isPossibleFix(const NMEASentence& sentence) {
    constexpr double kMaxFeetPerSecond = 1000 * 1.687809857094443;
    return std::abs(sentence.latitude.value_or(0)) <= 90 && std::abs(sentence.longitude.value_or(0)) <= 180 &&
           std::abs(sentence.velocity.value_or(0)) <= kMaxFeetPerSecond;
}

bool mayBecomeASample(const NMEASentence& sentence) {
    return sentence.locked.value_or(false) || sentence.key.starts_with("MQGGA");
}

void parseEachLine(QByteArrayView text) {
    LineStream lines(text, LineStream::FinalLineEnd::GivesNothing);
    std::vector<NMEASentence> earlier;
    NMEAParser::CalcLevelType calcLevel = NMEAParser::kCalcFromPositions;
    while (!lines.AtEnd()) {
        try {
            if (auto sentence = NMEAParser::ParseLine(lines.ReadLine(), NMEAParser::kUnitsFeet, earlier,
                                                      calcLevel, kNow.date())) {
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
