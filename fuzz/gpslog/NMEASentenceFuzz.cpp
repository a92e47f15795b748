// Every line of the input through the sentence parser, the lines of one input
// sharing the list of earlier sentences as a log's lines do.
#include "gpslog/NMEAParser.h"
#include "gpslog/TextLineReader.h"
#include "platform/RuntimeException.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TextLineReader lines(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    std::vector<NMEASentence> earlier;
    NMEAParser::CalcLevelType calcLevel = NMEAParser::kCalcFromPositions;
    const QDate today(2024, 2, 29);
    while (!lines.AtEnd()) {
        try {
            if (auto sentence = NMEAParser::ParseLine(lines.ReadLine(), NMEAParser::kUnitsFeet, earlier,
                                                      calcLevel, today)) {
                earlier.push_back(std::move(*sentence));
            }
        } catch (const OutOfBoundsException&) {
            // A valid sentence with too few fields: the one error the parser raises.
        }
    }
    return 0;
}
