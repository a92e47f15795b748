#include "readers/gtac/gtacData.h"

#include "core/FileText.h"
#include "core/IntegerMath.h"
#include "core/MathExtras.h"
#include "data/DataException.h"
#include "platform/FolderItem.h"
#include "platform/NumberText.h"
#include "platform/Yield.h"
#include "readers/ReaderText.h"

#include <QRegularExpression>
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

const QRegularExpression& gpsRowPattern() {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\d+\.\d+,-?\d+\.\d+,-?\d+\.\d+,\d+,-?\d+\.\d+,-?\d+\.\d+$)"));
    return pattern;
}

const QRegularExpression& accelRowPattern() {
    static const QRegularExpression pattern(QStringLiteral(R"(^\d+\.\d+,\d+,-?\d+\.\d+,-?\d+\.\d+$)"));
    return pattern;
}

QString readLine(FileText& text) {
    QString line = text.ReadLine();
    yieldToFramework();
    return line;
}

// The last line of a file that ends with a line end is empty; it is no row.
bool atEnd(FileText& text, const QString& line) {
    return line.isEmpty() && text.IsEOF();
}

// Walks the lines for nine consecutive header lines; a line that breaks a partial
// header starts the search afresh without being tried as its first line.
QStringList scanHeader(FileText& text) {
    QStringList kept;
    while (!text.IsEOF()) {
        QString line = readLine(text);
        if (startsWithIgnoringCase(line, kHeaderLabels[size_t(kept.size())])) {
            kept << line;
            if (kept.size() == qsizetype(kHeaderLabels.size())) {
                return kept;
            }
        } else {
            kept.clear();
        }
    }
    return {};
}

bool skipTo(FileText& text, QStringView marker) {
    while (!text.IsEOF()) {
        if (equalsIgnoringCase(readLine(text), marker)) {
            return true;
        }
    }
    return false;
}

// The GPS heading, whole or broken over two lines at one of its blanks. Returns
// whether it is there; `broken` tells the loader to skip the second line too.
bool readGpsHeading(FileText& text, bool& broken) {
    const QString first = readLine(text);
    broken = false;
    if (first.size() > kGpsHeading.size() || !startsWithIgnoringCase(kGpsHeading, first)) {
        return false;
    }
    if (first.size() == kGpsHeading.size()) {
        return true;
    }
    broken = true;
    return kGpsHeading[first.size()] == QLatin1Char(' ') && !text.IsEOF() &&
           equalsIgnoringCase(readLine(text), kGpsHeading.mid(first.size() + 1));
}

bool gpsSectionPasses(FileText& text) {
    bool broken = false;
    if (!skipTo(text, kGpsMarker) || text.IsEOF() || !readGpsHeading(text, broken) || text.IsEOF()) {
        return false;
    }
    for (;;) {
        const QString line = readLine(text);
        if (equalsIgnoringCase(line, kGpsEndMarker) || text.IsEOF()) {
            break;
        }
        if (!gpsRowPattern().match(line).hasMatch()) {
            return false;
        }
    }
    return !text.IsEOF() && readLine(text).isEmpty();
}

bool accelSectionPasses(FileText& text) {
    if (text.IsEOF() || !skipTo(text, kAccelMarker) || text.IsEOF() ||
        !equalsIgnoringCase(readLine(text), kAccelHeading) || text.IsEOF()) {
        return false;
    }
    while (!text.IsEOF()) {
        const QString line = readLine(text);
        if (equalsIgnoringCase(line, kAccelEndMarker) || atEnd(text, line)) {
            break;
        }
        if (!accelRowPattern().match(line).hasMatch()) {
            return false;
        }
    }
    return true;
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
    auto text = openLines(file);
    return text && !scanHeader(*text).isEmpty() && gpsSectionPasses(*text) && accelSectionPasses(*text);
}

void gtacData::LoadFile(const FolderItem& file) {
    mTitle = file.Name();
    auto text = openLinesForLoad(file);
    const QStringList header = scanHeader(*text);
    if (header.isEmpty()) {
        throw DataException(QStringLiteral("The file \"%1\" has no g-tac header.").arg(file.Name()));
    }
    mInternalTitle = description(header[0]);
    mSessionDate = ReadDateAndTime(dateText(header[1]));
    mSamplesPerSecond = kSamplesPerSecond;
    mMaxRPM = 0;
    bool broken = false;
    skipTo(*text, kGpsMarker);
    readGpsHeading(*text, broken);
    skipTo(*text, kGpsEndMarker);
    readLine(*text);
    if (skipTo(*text, kAccelMarker)) {
        readLine(*text);
        ResampleRows(*text);
    }
    mDurationInSeconds = mEntries.empty() ? 0.0 : double(mEntries.size() - 1) / double(mSamplesPerSecond);
    FinishLoad();
}

void gtacData::ResampleRows(FileText& text) {
    const double step = 1.0 / mSamplesPerSecond;
    double grid = 0.0;
    double tp = 0.0, rp = 0.0, lp = 0.0, ap = 0.0;
    while (!text.IsEOF()) {
        const QString line = readLine(text);
        const QList<QStringView> fields = QStringView(line).split(QLatin1Char(','));
        if (equalsIgnoringCase(line, kAccelEndMarker) || fields.size() != 4) {
            break;
        }
        const double t = leadingFiniteDouble(fields[0]);
        const double r = leadingFiniteDouble(fields[1]);
        const double l = leadingFiniteDouble(fields[2]);
        const double a = leadingFiniteDouble(fields[3]);
        if (t > kLatestRowTime) {
            throw DataException(QStringLiteral("The accelerometer row \"%1\" lies more than a day after the "
                                               "start of the recording.")
                                    .arg(line));
        }
        if (MathExtras::IsZero(t - grid)) {
            mEntries.emplace_back(r, l, a);
            grid += step;
        } else {
            while (grid < t) {
                const double f = (grid - tp) / (t - tp);
                mEntries.emplace_back(rp + f * (r - rp), lp + f * (l - lp), ap + f * (a - ap));
                grid += step;
                yieldToFramework();
            }
        }
        tp = t;
        rp = r;
        lp = l;
        ap = a;
    }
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
