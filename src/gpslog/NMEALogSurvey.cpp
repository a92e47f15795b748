#include "gpslog/NMEALogSurvey.h"

#include "core/LineStream.h"
#include "gpslog/NMEAParser.h"

#include <QIODevice>
#include <QStringList>

#include <algorithm>

namespace {

// The head of a file judged for sentences: far more than a receiver's comment header and a hundred sentences.
constexpr qint64 kHeadBytes = 64 * 1024;
constexpr int kLinesToJudge = 100;

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isLetterOrDigit(char c) {
    return isLetter(c) || (c >= '0' && c <= '9');
}

// The name of the sentence a line holds: the letters and digits after its first "$" up to the comma that
// starts the fields ("GPRMC", "GNGGA", "PGRMZ"). Text before the "$", such as a time stamp, is allowed, as
// the log reader drops it. Nothing for a line without a sentence.
std::optional<QByteArrayView> sentenceName(QByteArrayView line) {
    const qsizetype dollar = line.indexOf('$');
    const qsizetype comma = dollar < 0 ? -1 : line.indexOf(',', dollar);
    if (comma < 0) {
        return std::nullopt;
    }
    const QByteArrayView name = line.sliced(dollar + 1, comma - dollar - 1);
    const bool plausible = name.size() >= 4 && name.size() <= 9 && isLetter(name[0]) &&
                           std::all_of(name.begin(), name.end(), isLetterOrDigit);
    return plausible ? std::optional(name) : std::nullopt;
}

bool sameText(QByteArrayView a, QByteArrayView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// What a log's RMC sentences show, for telling why none gave a fix.
struct RMCSurvey {
    bool gpsTalker = false;         // a $GPRMC sentence
    bool gpsTalkerChecked = false;  // one that passes the checksum test
    bool gpsTalkerValidFix = false; // one of those with status "A"
    bool loggerRecords = false;     // a data logger's $MQGGA
    QStringList otherTalkers;       // "$GNRMC" and the like, in the order first met

    void Take(QByteArrayView line) {
        const std::optional<QByteArrayView> name = sentenceName(line);
        if (!name) {
            return;
        }
        if (sameText(*name, "MQGGA")) {
            loggerRecords = true;
        } else if (NMEALogSurvey::IsAnotherTalkersRMC(*name)) {
            if (const QString other = '$' + QString::fromLatin1(*name).toUpper();
                !otherTalkers.contains(other)) {
                otherTalkers << other;
            }
        } else if (sameText(*name, "GPRMC")) {
            TakeGPSTalker(line);
        }
    }

    void TakeGPSTalker(QByteArrayView line) {
        gpsTalker = true;
        const std::optional<QByteArrayView> body = NMEAParser::FramedBody(line);
        if (!body) {
            return;
        }
        gpsTalkerChecked = true;
        const QList<QByteArray> fields = body->toByteArray().split(',');
        gpsTalkerValidFix = gpsTalkerValidFix || (fields.size() > 2 && sameText(fields[2], "A"));
    }
};

QString readsFixesOf(const QString& source) {
    return QStringLiteral("it reads a GPS %1's fixes from the GPS talker's $GPRMC sentences").arg(source);
}

const QString kWriteGPSTalker = QStringLiteral(" Set the receiver to write $GPRMC sentences.");

} // namespace

bool NMEALogSurvey::IsAnotherTalkersRMC(QByteArrayView name) {
    return name.size() == 5 && sameText(name.sliced(2), "RMC") && !sameText(name.first(2), "GP");
}

QString NMEALogSurvey::FixesOfAnotherTalker(const QString& source, const QStringList& rmcNames) {
    return readsFixesOf(source) +
           QStringLiteral(", and this %1 has none: its fixes are in %2 sentences.")
               .arg(source, Listed(rmcNames)) +
           kWriteGPSTalker;
}

QString NMEALogSurvey::Listed(const QStringList& items) {
    return items.size() < 2 ? items.join(QString())
                            : items.mid(0, items.size() - 1).join(", ") + " and " + items.last();
}

bool NMEALogSurvey::HoldsSentences(QIODevice& file) {
    const QByteArray head = file.read(kHeadBytes);
    LineStream lines(head, LineStream::FinalLineEnd::GivesNothing);
    int judged = 0;
    int sentences = 0;
    while (judged < kLinesToJudge && !lines.AtEnd()) {
        const QByteArrayView line = lines.ReadLine().trimmed();
        if (line.isEmpty()) {
            continue;
        }
        ++judged;
        sentences += sentenceName(line) ? 1 : 0;
    }
    return sentences > 0 && 2 * sentences > judged;
}

std::optional<QString> NMEALogSurvey::WhyNoFix(QIODevice& file, const QString& name) {
    RMCSurvey survey;
    LineStream lines(file, LineStream::FinalLineEnd::GivesNothing);
    while (!lines.AtEnd()) {
        survey.Take(lines.ReadLine());
    }
    if (survey.gpsTalkerValidFix || survey.loggerRecords) {
        return std::nullopt;
    }
    const QString cannotOpen = QStringLiteral("Velmora cannot open \"%1\": ").arg(name);
    const QString reads = cannotOpen + readsFixesOf(QStringLiteral("log"));
    if (survey.gpsTalker && !survey.gpsTalkerChecked) {
        return reads +
               QStringLiteral(", each ending in its checksum (\"*\" and two hexadecimal digits), and no "
                              "$GPRMC sentence of this log carries a correct one. Set the receiver or the "
                              "logging program to write the checksums.");
    }
    if (survey.gpsTalker) {
        return reads +
               QStringLiteral(" with a valid fix (status \"A\"), and none of this log's $GPRMC sentences "
                              "holds one: the receiver had no fix while it logged.");
    }
    if (!survey.otherTalkers.isEmpty()) {
        return cannotOpen + FixesOfAnotherTalker(QStringLiteral("log"), survey.otherTalkers);
    }
    return reads + QStringLiteral(", and this log has no RMC sentences at all.") + kWriteGPSTalker;
}
