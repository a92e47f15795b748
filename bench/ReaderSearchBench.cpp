// The whole reader search as File > Open runs it (every reader of the program, in its
// order, asked whether a file is its own) on files that no reader takes: 1 GB of random
// bytes and 1 GB of text lines. Reports the time and the peak memory of each search;
// the goal for the readers' tests is a few megabytes, whatever the file's size. The
// delimited-text import comes last and shows every text file it reaches in its dialog,
// which holds the whole file; the second pair of figures includes it, with the dialog's
// grid read and then cancelled, as a user would. Random bytes are no text: the import
// refuses them before its dialog, so their search ends without a cancel.
//
// The files are written into a temporary folder when the benchmark starts and deleted
// when it ends. Set VELMORA_BENCH_SEARCH_MB to search smaller files.
#include "app/ReaderRegistry.h"
#include "import/DelimitedImportPrompter.h"
#include "import/DelimitedText.h"
#include "platform/FolderItem.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>

namespace {

qint64 fileMegabytes() {
    const char* text = std::getenv("VELMORA_BENCH_SEARCH_MB");
    const qint64 megabytes = text ? std::atoll(text) : 0;
    return megabytes > 0 ? megabytes : 1024;
}

// A memory figure of this process from /proc/self/status, in kB: "VmHWM" is the peak
// resident memory since the last reset, "VmRSS" the memory resident now.
qint64 statusKB(QByteArrayView field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field) && line.size() > field.size() && line[field.size()] == ':') {
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLongLong();
        }
    }
    return -1;
}

// Lets the peak start again from the memory in use now.
void resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) {
        clear.write("5");
    }
}

// Writes `megabytes` of blocks made by `fill` in pieces of one megabyte.
template <class Fill>
QString writeFile(const QTemporaryDir& folder, const QString& name, qint64 megabytes, Fill fill) {
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return {};
    }
    QByteArray block(1 << 20, '\0');
    for (qint64 i = 0; i < megabytes; ++i) {
        fill(block);
        if (file.write(block) != block.size()) {
            return {};
        }
    }
    return path;
}

// Random bytes (xorshift): no text reader finds a line it knows.
void fillRandom(QByteArray& block) {
    static uint64_t state = 0x9E3779B97F4A7C15ull;
    auto* words = reinterpret_cast<uint64_t*>(block.data());
    for (qsizetype i = 0; i < block.size() / qsizetype(sizeof(uint64_t)); ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        words[i] = state;
    }
}

// Lines of a plain text log, numbered, of a few dozen bytes each.
void fillLines(QByteArray& block) {
    static uint64_t line = 0;
    block.clear();
    while (block.size() < (1 << 20) - 80) {
        block += "2024-06-15 13:05:09 entry " + QByteArray::number(line++) + ", nothing of note, 3.14159\n";
    }
    block += QByteArray((1 << 20) - block.size() - 1, ' ') + '\n';
}

class SearchFiles {
public:
    SearchFiles() {
        const qint64 megabytes = fileMegabytes();
        binary = writeFile(mFolder, QStringLiteral("random.bin"), megabytes, fillRandom);
        text = writeFile(mFolder, QStringLiteral("lines.txt"), megabytes, fillLines);
        bytes = megabytes << 20;
    }
    QString binary;
    QString text;
    qint64 bytes = 0;

private:
    QTemporaryDir mFolder;
};

SearchFiles& files() {
    static SearchFiles shared;
    return shared;
}

void runSearch(benchmark::State& state, const ReaderRegistry& registry, const FolderItem& file,
               bool expectCancel) {
    const qint64 before = statusKB("VmRSS");
    resetPeak();
    for (auto _ : state) {
        bool cancelled = false;
        const auto session = registry.GetFileAccelDataObject(file, cancelled);
        if (session || cancelled != expectCancel) {
            state.SkipWithError("the search did not end as File > Open's would");
            return;
        }
    }
    state.counters["peak_MB"] = double(statusKB("VmHWM") - before) / 1024.0;
    state.SetBytesProcessed(state.iterations() * files().bytes);
}

// The column-mapping dialog as far as it touches the file: its grid reads and splits the
// whole file; then the user cancels.
class CancellingImportDialog final : public DelimitedImportPrompter {
public:
    bool Run(const FolderItem& file, DelimitedImportHandler&) override {
        const DelimitedText grid = DelimitedText::ReadFile(file, ",");
        benchmark::DoNotOptimize(grid.LastRow());
        return true;
    }
};

// With the dialog offered, a text file's search ends when the user cancels it; without,
// or for a file that is no text, it ends after the readers' tests.
void searchFile(benchmark::State& state, const QString& path, bool withImportDialog,
                bool endsInCancel = false) {
    if (path.isEmpty()) {
        state.SkipWithError("the file to search could not be written");
        return;
    }
    const ReaderRegistry registry = ReaderRegistry::Standard();
    CancellingImportDialog dialog;
    DelimitedImportPrompter* const before =
        DelimitedImportPrompter::install(withImportDialog ? &dialog : nullptr);
    runSearch(state, registry, FolderItem(path), endsInCancel);
    DelimitedImportPrompter::install(before);
}

void BM_SearchRandomBytes(benchmark::State& state) {
    searchFile(state, files().binary, false);
}
BENCHMARK(BM_SearchRandomBytes)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_SearchTextLines(benchmark::State& state) {
    searchFile(state, files().text, false);
}
BENCHMARK(BM_SearchTextLines)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_OpenRandomBytesWithImport(benchmark::State& state) {
    searchFile(state, files().binary, true);
}
BENCHMARK(BM_OpenRandomBytesWithImport)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_OpenTextLinesImportCancelled(benchmark::State& state) {
    searchFile(state, files().text, true, true);
}
BENCHMARK(BM_OpenTextLinesImportCancelled)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
