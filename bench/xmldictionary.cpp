// Throughput of the XML dictionary format on an hour-long recording at 10 Hz:
// 36,000 samples of twelve numbers each, with the recording's rename rules and its
// numbered "entries" container, against a bare QXmlStreamReader scan of the same text.
#include "core/XMLDocumentToFormattedString.h"
#include "core/XmlDictionaryExt.h"

#include <benchmark/benchmark.h>

#include <QTimeZone>
#include <QXmlStreamReader>

namespace {

// 36,000 samples is an hour at 10 Hz; each sample is a dictionary of twelve numbers, so the
// recording holds 432,000 values.
constexpr int kSamples = 36000;

// Built once in a function-local static, so every call returns the same vector and the timed loops
// do not rebuild it.
const std::vector<XMLKeys>& recordingRules() {
    static const std::vector<XMLKeys> rules = {
        XMLKeys("NMEAData", "", "Dictionary"),
        XMLKeys("entries", "entries", "Dictionary"),
        XMLKeys("elapsedTime", "timeFromStart", "Number"),
        XMLKeys("lat", "latitude", "Number"),
        XMLKeys("lon", "longitude", "Number"),
        XMLKeys("alt", "altitude", "Number"),
        XMLKeys("mph", "speed", "Number"),
        XMLKeys("hdg", "heading", "Number"),
    };
    return rules;
}

const std::vector<Pair> kPairs = {{"entries", "entry"}};

DictionaryPtr recording() {
    const DictionaryPtr root = Dictionary::Create();
    root->SetValue("sessionTitle", "Hour at the track");
    root->SetValue("sessionDate", QDateTime(QDate(2008, 6, 14), QTime(13, 5, 9), QTimeZone::utc()));
    root->SetValue("samplesPerSecond", 10);
    const DictionaryPtr entries = Dictionary::Create();
    static const char* const kFields[] = {"timeFromStart", "latitude", "longitude", "altitude",
                                          "speed",         "heading",  "hdop",      "satellites",
                                          "accelX",        "accelY",   "rpm",       "distance"};
    for (int i = 0; i < kSamples; ++i) {
        const DictionaryPtr sample = Dictionary::Create();
        int field = 0;
        for (const char* name : kFields) {
            // Each value is i * 0.1 + f * 1.234567 + 40.123456789. For example, sample 10, field 2
            // gives 1.0 + 2.469134 + 40.123456789 = 43.592590789, so no two fields or samples
            // print the same number.
            sample->SetValue(name, i * 0.1 + field++ * 1.234567 + 40.123456789);
        }
        // Samples are keyed by their index as text, "0" through "35999", which makes up the
        // numbered container that kPairs describes.
        entries->SetValue(QString::number(i), sample);
    }
    root->SetValue("entries", entries);
    return root;
}

// All three benchmarks print through here, so the parse and the scan read exactly the text that
// BM_WriteAndPrint produces.
QByteArray printedRecording(const Dictionary& dictionary) {
    XmlDocument document;
    XmlDictionaryExt::ToXmlNode(dictionary, document, recordingRules(), kPairs);
    return XMLDocumentToFormattedString::ToFormattedString(document);
}

void BM_WriteAndPrint(benchmark::State& state) {
    // Built before the loop, so only the conversion to XML and the printing are timed.
    const DictionaryPtr dictionary = recording();
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray text = printedRecording(*dictionary);
        bytes = text.size();
        benchmark::DoNotOptimize(text.constData());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_ParseAndRead(benchmark::State& state) {
    // Printed once before the loop; each iteration times only the parse back into a dictionary
    // with the same rules and pairs.
    const QByteArray text = printedRecording(*recording());
    for (auto _ : state) {
        const DictionaryPtr dictionary = XmlDictionaryExt::ToDictionary(text, recordingRules(), kPairs);
        benchmark::DoNotOptimize(dictionary.get());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

// Counts tokens without building anything. The gap between this and BM_ParseAndRead is the cost of
// making the dictionary.
void BM_BareStreamReaderScan(benchmark::State& state) {
    const QByteArray text = printedRecording(*recording());
    for (auto _ : state) {
        QXmlStreamReader reader(text);
        int64_t tokens = 0;
        while (!reader.atEnd()) {
            reader.readNext();
            ++tokens;
        }
        benchmark::DoNotOptimize(tokens);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

} // namespace

BENCHMARK(BM_WriteAndPrint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseAndRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareStreamReaderScan)->Unit(benchmark::kMillisecond);
