// The input as a delimited text file: parsed, every cell compared with a plain re-statement of the splitting
// and quoting rules (the parser cleans cells in place, so a slip would show as a wrong cell), then read by
// the three kinds of data with columns chosen from the input, and the series made into a session.
#include "data/DataException.h"
#include "import/AccelDelimitedImporter.h"
#include "import/CSVData.h"
#include "import/ColumnPopups.h"
#include "import/DelimitedText.h"
#include "import/NorthAndEastVelocityDelimitedImporter.h"
#include "import/SpeedAndHeadingDelimitedImporter.h"
#include "platform/FolderItem.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// CR and LF are not blanks here, because lines are already split at them.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// Trims blanks from both ends; a line that is all blanks becomes empty.
std::string trimmed(const std::string& text) {
    size_t first = 0;
    size_t last = text.size();
    while (first < last && isBlank(text[first])) {
        ++first;
    }
    while (last > first && isBlank(text[last - 1])) {
        --last;
    }
    return text.substr(first, last - first);
}

// The fields of one line, as the rules state them, on a list of strings.
std::vector<std::string> referenceFields(const std::string& line) {
    std::vector<std::string> fields;
    const std::string text = trimmed(line);
    size_t start = 0;
    while (true) {
        // Splits at every comma, ignoring quotes. A line without commas gives one field, and an
        // empty line gives one empty field.
        const size_t comma = text.find(',', start);
        fields.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    size_t i = 0;
    while (i < fields.size()) {
        std::string& field = fields[i];
        if (field.empty() || field.front() != '"') {
            field = trimmed(field);
            ++i;
            continue;
        }
        // A quoted field swallows the fields after it, with their commas, until it ends in a quote
        // or the line ends. For example, "a,b",c splits into "a / b" / c and is joined back to
        // "a,b".
        while (i + 1 < fields.size() && field.back() != '"') {
            field += ',' + fields[i + 1];
            fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        }
        // A lone quote becomes empty, a closed pair is stripped, and an unclosed field loses only
        // its opening quote. The index is not advanced, so the result is looked at again: trimmed
        // if it no longer starts with a quote, stripped once more if it does.
        if (field.size() == 1) {
            field.clear();
        } else if (field.back() == '"') {
            field = field.substr(1, field.size() - 2);
        } else {
            field.erase(0, 1);
        }
    }
    return fields;
}

// Lines end at LF, at CR, or at CRLF counted once. A last line without an ending is still a row,
// but a final line end adds no empty row.
void compareWithReference(const QByteArray& bytes, const DelimitedText& text) {
    std::vector<std::vector<std::string>> rows;
    std::string line;
    bool everyLastEmpty = true;
    auto endLine = [&] {
        rows.push_back(referenceFields(line));
        // This stays true only while every row so far ends in an empty field, as when each line
        // ends in a comma.
        everyLastEmpty = everyLastEmpty && rows.back().back().empty();
        line.clear();
    };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\n' || c == '\r') {
            endLine();
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++i;
            }
        } else {
            line += c;
        }
    }
    if (!line.empty()) {
        endLine();
    }
    size_t maxColumns = 0;
    for (const auto& row : rows) {
        maxColumns = std::max(maxColumns, row.size());
    }
    // In that case one trailing column is dropped, and only rows at the widest count lose their
    // last field. For example, rows "a,b," (3 fields) and "c," (2 fields) give 2 columns: the
    // first row becomes a, b and the second keeps c and an empty field.
    if (!rows.empty() && everyLastEmpty) {
        --maxColumns;
        for (auto& row : rows) {
            if (row.size() > maxColumns) {
                row.pop_back();
            }
        }
    }
    // LastRow is the index of the last row, so empty input must give -1.
    if (text.LastRow() + 1 != static_cast<int32_t>(rows.size()) ||
        text.MaxColumns() != static_cast<int32_t>(maxColumns)) {
        std::abort();
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        if (text.CellCount(static_cast<int32_t>(r)) != static_cast<int32_t>(rows[r].size())) {
            std::abort();
        }
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const QByteArrayView cell = text.CellBytes(static_cast<int32_t>(r), static_cast<int32_t>(c));
            if (std::string(cell.data(), static_cast<size_t>(cell.size())) != rows[r][c]) {
                std::abort();
            }
        }
    }
}

// With zero popups, LoadPrefs has none to select or show.
class NoPopups final : public ColumnPopups {
public:
    int32_t Count() const override { return 0; }
    void SetSelected(int32_t, int32_t) override {}
    void SetVisible(int32_t, bool) override {}
};

// Gives each role of the kind a column picked by the input's first bytes, and reads every row.
ImportSeries readAs(ColumnRoleStrategy& strategy, const DelimitedText& text, const QByteArray& bytes) {
    const DictionaryPtr section = Dictionary::Create();
    const DictionaryPtr columns = Dictionary::Create();
    const QStringList keys = {"TimeColumn",      "RPMColumn",     "MPHColumn",     "LatAccelColumn",
                              "LongAccelColumn", "FPSColumn",     "HeadingColumn", "NorthFPSColumn",
                              "NorthMPHColumn",  "EastFPSColumn", "EastMPHColumn"};
    for (qsizetype i = 0; i < keys.size(); ++i) {
        // Each byte modulo 8, minus 1, gives -1 to 6, and -1 leaves that role unset. Keys past the
        // input's end take i % 4, so empty input gives Time 0, RPM 1, MPH 2, LatAccel 3, LongAccel
        // 0, and so on.
        const int column = i < bytes.size() ? static_cast<unsigned char>(bytes[i]) % 8 - 1 : int(i % 4);
        if (column >= 0) {
            columns->SetValue(keys[i], column);
        }
    }
    // All three prefs sections share the same dictionary of columns.
    section->SetValue("AccelerationPrefs", columns);
    section->SetValue("SpeedAndHeadingPrefs", columns);
    section->SetValue("NorthAndEastVelocityPrefs", columns);
    NoPopups popups;
    strategy.SetNumColumns(text.MaxColumns());
    strategy.LoadPrefs(section, popups, 0);
    ImportSeries series;
    strategy.ReadData(text, 0, series);
    return series;
}

void makeSession(ImportSeries series) {
    static QTemporaryDir folder;
    const QString path = folder.filePath("input.csv");
    // Opening write-only leaves an empty file at the path, so ReadFile gets a file that exists.
    QFile(path).open(QIODevice::WriteOnly);
    CSVData session;
    session.ImportData(std::move(series));
    try {
        session.ReadFile(FolderItem(path));
    } catch (const DataException&) {
        // Rows that cannot make a session are refused with a message.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The comma delimiter matches the one the reference splits at.
    const DelimitedText text(bytes, ",");
    compareWithReference(bytes, text);

    // Every character advance is set to 6. The width is thrown away; only that computing it runs
    // without a memory error is checked.
    DelimitedText::CharAdvances advances;
    advances.fill(6.0f);
    text.ColumnWidth(advances, 498, 127);

    AccelDelimitedImporter accel;
    SpeedAndHeadingDelimitedImporter speed;
    NorthAndEastVelocityDelimitedImporter velocity;
    // Each strategy reads the same parsed text into its own series and session.
    for (ColumnRoleStrategy* strategy :
         {static_cast<ColumnRoleStrategy*>(&accel), static_cast<ColumnRoleStrategy*>(&speed),
          static_cast<ColumnRoleStrategy*>(&velocity)}) {
        makeSession(readAs(*strategy, text, bytes));
    }
    return 0;
}
