#include "readers/gtac/gtacData.h"

#include "core/IntegerMath.h"
#include "core/LineStream.h"
#include "core/MathExtras.h"
#include "data/DataException.h"
#include "platform/FolderItem.h"
#include "platform/NumberText.h"
#include "readers/ReaderText.h"

#include <QFile>
#include <array>

namespace {

constexpr std::array<QStringView, 9> kHeaderLabels{u"Description:",      u"Date: ",         u"Elapsed Time: ",
                                                   u"Top Speed (GPS): ", u"Max Accel. G: ", u"Max Brake G: ",
                                                   u"Max Left G: ",      u"Max Right G: ",  u"Notes:"};
constexpr QStringView kGpsMarker = u"========= GPS Data =========";
constexpr QStringView kGpsHeading =
    u"time (sec),Latitude,Longitude,Accuracy (m),Speed (m/s),Course (deg from N)";
constexpr QStringView kGpsEndMarker = u"======= End GPS Data =======";
constexpr QStringView kAccelMarker = u"==== Accelerometer Data ====";
constexpr QStringView kAccelHeading = u"time (sec),RPM,Longitudinal Gs,Lateral Gs";
constexpr QStringView kAccelEndMarker = u"== End Accelerometer Data ==";
constexpr int32_t kSamplesPerSecond = 20;
// A row stamped later than this is taken for damage: the grid up to it would not fit
// in memory.
constexpr double kLatestRowTime = 24 * 3600.0;

// The shapes of the fields of a data row: "12.5", "-12.5" or "12".
enum class Field { Decimal, SignedDecimal, Whole };

constexpr std::array<Field, 6> kGpsRow{Field::Decimal, Field::SignedDecimal, Field::SignedDecimal,
                                       Field::Whole,   Field::SignedDecimal, Field::SignedDecimal};
constexpr std::array<Field, 4> kAccelRow{Field::Decimal, Field::Whole, Field::SignedDecimal,
                                         Field::SignedDecimal};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Past one or more digits from `p`; null when there is none.
const char* skipDigits(const char* p, const char* end) {
    const char* from = p;
    while (p < end && isDigit(*p)) {
        ++p;
    }
    return p > from ? p : nullptr;
}

// Past a field of the given shape that starts at `p`; null when none starts there.
const char* skipField(const char* p, const char* end, Field shape) {
    if (shape == Field::SignedDecimal && p < end && *p == '-') {
        ++p;
    }
    p = skipDigits(p, end);
    if (p == nullptr || shape == Field::Whole) {
        return p;
    }
    return p < end && *p == '.' ? skipDigits(p + 1, end) : nullptr;
}

// The whole line is the row: its comma-separated fields have these shapes. One pass
// over the bytes: the recognition tests every row of an hour-long file.
template <size_t N> bool rowMatches(QByteArrayView line, const std::array<Field, N>& shapes) {
    const char* p = line.data();
    const char* const end = p + line.size();
    for (size_t i = 0; i < N; ++i) {
        p = skipField(p, end, shapes[i]);
        if (p == nullptr) {
            return false;
        }
        if (i + 1 < N) {
            if (p == end || *p != ',') {
                return false;
            }
            ++p;
        }
    }
    return p == end;
}

// The file's lines, read from the file as they are needed: a test of a long file that
// is no g-tac message stops at its first line that cannot belong to one, and a load
// never holds the whole file.
class Lines {
public:
    explicit Lines(QIODevice& device) : mStream(device, LineStream::FinalLineEnd::GivesEmptyLine) {}

    bool IsEOF() const { return mStream.AtEnd(); }
    // The next line, valid until the next call.
    QByteArrayView ReadLine() { return mStream.ReadLine(); }
    // A line cut at the longest line the stream keeps is no row.
    bool Cut() const { return mStream.LastLineCut(); }

private:
    LineStream mStream;
};

// The last line of a file that ends with a line end is empty; it is no row.
bool atEnd(const Lines& text, QByteArrayView line) {
    return line.isEmpty() && text.IsEOF();
}

// Walks the lines for nine consecutive header lines; a line that breaks a partial
// header starts the search afresh without being tried as its first line.
QStringList scanHeader(Lines& text) {
    QStringList kept;
    while (!text.IsEOF()) {
        const QByteArrayView line = text.ReadLine();
        if (startsWithIgnoringCase(line, kHeaderLabels[size_t(kept.size())])) {
            kept << QString::fromLatin1(line);
            if (kept.size() == qsizetype(kHeaderLabels.size())) {
                return kept;
            }
        } else {
            kept.clear();
        }
    }
    return {};
}

bool skipTo(Lines& text, QStringView marker) {
    while (!text.IsEOF()) {
        if (equalsIgnoringCase(text.ReadLine(), marker)) {
            return true;
        }
    }
    return false;
}

// The GPS heading, whole or broken over two lines at one of its blanks. Returns
// whether it is there; `broken` tells the loader to skip the second line too.
bool readGpsHeading(Lines& text, bool& broken) {
    const QByteArrayView first = text.ReadLine();
    broken = false;
    if (first.size() > kGpsHeading.size() || !equalsIgnoringCase(first, kGpsHeading.first(first.size()))) {
        return false;
    }
    if (first.size() == kGpsHeading.size()) {
        return true;
    }
    broken = true;
    const qsizetype split = first.size();
    return kGpsHeading[split] == QLatin1Char(' ') && !text.IsEOF() &&
           equalsIgnoringCase(text.ReadLine(), kGpsHeading.mid(split + 1));
}

bool gpsSectionPasses(Lines& text) {
    bool broken = false;
    if (!skipTo(text, kGpsMarker) || text.IsEOF() || !readGpsHeading(text, broken) || text.IsEOF()) {
        return false;
    }
    for (;;) {
        const QByteArrayView line = text.ReadLine();
        if (equalsIgnoringCase(line, kGpsEndMarker) || text.IsEOF()) {
            break;
        }
        if (text.Cut() || !rowMatches(line, kGpsRow)) {
            return false;
        }
    }
    return !text.IsEOF() && text.ReadLine().isEmpty();
}

// Rows up to the end marker or the file's end. A section that holds nothing but the
// file's last line break after its heading gives no session, so it is no g-tac message;
// one closed by its end marker at once still is (its load then says why it fails).
bool accelSectionPasses(Lines& text) {
    if (text.IsEOF() || !skipTo(text, kAccelMarker) || text.IsEOF() ||
        !equalsIgnoringCase(text.ReadLine(), kAccelHeading) || text.IsEOF()) {
        return false;
    }
    for (bool first = true; !text.IsEOF(); first = false) {
        const QByteArrayView line = text.ReadLine();
        if (equalsIgnoringCase(line, kAccelEndMarker)) {
            break;
        }
        if (atEnd(text, line)) {
            return !first;
        }
        if (text.Cut() || !rowMatches(line, kAccelRow)) {
            return false;
        }
    }
    return true;
}

// Splits the line at `separator` into exactly as many numbers as `values` holds;
// false for another number of fields.
template <size_t N> bool splitNumbers(QByteArrayView line, char separator, std::array<double, N>& values) {
    const LineFields fields(line, separator);
    if (fields.size() != qsizetype(N)) {
        return false;
    }
    for (size_t i = 0; i < N; ++i) {
        values[i] = leadingFiniteDouble(fields[qsizetype(i)]);
    }
    return true;
}

// Interpolates the accelerometer rows onto the sample grid.
void resampleRows(Lines& text, SampleVector<gtacDataEntry>& entries, int32_t samplesPerSecond) {
    const double step = 1.0 / samplesPerSecond;
    double grid = 0.0;
    double tp = 0.0, rp = 0.0, lp = 0.0, ap = 0.0;
    while (!text.IsEOF()) {
        const QByteArrayView line = text.ReadLine();
        std::array<double, 4> values{};
        if (equalsIgnoringCase(line, kAccelEndMarker) || !splitNumbers(line, ',', values)) {
            break;
        }
        const auto [t, r, l, a] = values;
        if (t > kLatestRowTime) {
            throw DataException(QStringLiteral("The accelerometer row \"%1\" lies more than a day after the "
                                               "start of the recording.")
                                    .arg(QString::fromLatin1(line)));
        }
        if (MathExtras::IsZero(t - grid)) {
            entries.emplace_back(r, l, a);
            grid += step;
        } else {
            while (grid < t) {
                const double f = (grid - tp) / (t - tp);
                entries.emplace_back(rp + f * (r - rp), lp + f * (l - lp), ap + f * (a - ap));
                grid += step;
            }
        }
        tp = t;
        rp = r;
        lp = l;
        ap = a;
    }
}

// The text of the line after its first colon and up to the second, trimmed.
QString description(const QString& line) {
    const QStringList pieces = line.split(QLatin1Char(':'));
    return pieces.value(1).trimmed();
}

// The date line without its "Date" label; colons inside the time are kept.
QString dateText(const QString& line) {
    QStringList pieces = line.split(QLatin1Char(':'));
    pieces.removeFirst();
    return pieces.join(QLatin1Char(':')).trimmed();
}

} // namespace

bool gtacData::TestFile(const FolderItem& file, bool& /*cancelled*/) {
    QFile device(file.AbsolutePath());
    if (file.IsNull() || !device.open(QIODevice::ReadOnly)) {
        return false;
    }
    Lines text(device);
    return !scanHeader(text).isEmpty() && gpsSectionPasses(text) && accelSectionPasses(text);
}

void gtacData::LoadFile(const FolderItem& file) {
    mTitle = file.Name();
    QFile device(file.AbsolutePath());
    if (!device.open(QIODevice::ReadOnly)) {
        throw DataException(QStringLiteral("The file \"%1\" could not be opened.").arg(file.Name()));
    }
    Lines text(device);
    const QStringList header = scanHeader(text);
    if (header.isEmpty()) {
        throw DataException(QStringLiteral("The file \"%1\" has no g-tac header.").arg(file.Name()));
    }
    mInternalTitle = description(header[0]);
    mSessionDate = ReadDateAndTime(dateText(header[1]));
    mSamplesPerSecond = kSamplesPerSecond;
    mMaxRPM = 0;
    bool broken = false;
    skipTo(text, kGpsMarker);
    readGpsHeading(text, broken);
    skipTo(text, kGpsEndMarker);
    text.ReadLine();
    if (skipTo(text, kAccelMarker)) {
        text.ReadLine();
        resampleRows(text, mEntries, mSamplesPerSecond);
    }
    mDurationInSeconds = mEntries.empty() ? 0.0 : double(mEntries.size() - 1) / double(mSamplesPerSecond);
    FinishLoad();
}

QDateTime gtacData::ReadDateAndTime(const QString& text) {
    const QStringList words = text.split(QLatin1Char(' '));
    const QString what = QStringLiteral("date");
    const QStringList clock = requiredPart(words, 3, what, text).split(QLatin1Char(':'));
    return composeSessionDate(
        QDateTime::currentDateTime(),
        {.year = IntegerMath::CInt(words[2]),
         .month = monthFromName(words[0]),
         .day = IntegerMath::CInt(words[1]),
         .hour = hourOn12HourClock(IntegerMath::CInt(clock[0]), requiredPart(words, 4, what, text)),
         .minute = IntegerMath::CInt(requiredPart(clock, 1, what, text)),
         .second = 0});
}
