#include "readers/ReaderText.h"

#include "core/FileText.h"
#include "data/DataException.h"
#include "platform/FolderItem.h"
#include "platform/RuntimeException.h"

#include <QFile>
#include <algorithm>
#include <array>

bool equalsIgnoringCase(QStringView text, QStringView expected) {
    return text.compare(expected, Qt::CaseInsensitive) == 0;
}

bool startsWithDigit(QStringView text) {
    return !text.isEmpty() && text.front() >= QLatin1Char('0') && text.front() <= QLatin1Char('9');
}

bool startsWithIgnoringCase(QStringView text, QStringView label) {
    return text.startsWith(label, Qt::CaseInsensitive);
}

QString headerValue(QStringView line) {
    const qsizetype first = line.indexOf(QLatin1Char(','));
    if (first < 0) {
        return {};
    }
    QStringView rest = line.mid(first + 1);
    const qsizetype second = rest.indexOf(QLatin1Char(','));
    return (second < 0 ? rest : rest.left(second)).trimmed().toString();
}

int monthFromName(QStringView word) {
    static constexpr std::array<const char16_t*, 12> kMonths{u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                                             u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
    for (size_t i = 0; i < kMonths.size(); ++i) {
        if (equalsIgnoringCase(word, QStringView(kMonths[i]))) {
            return int(i) + 1;
        }
    }
    return 0;
}

int hourOn12HourClock(int hour, QStringView marker) {
    const int h = hour == 12 ? 0 : hour;
    return equalsIgnoringCase(marker, u"AM") ? h : h + 12;
}

QDateTime composeSessionDate(const QDateTime& base, const DateParts& parts) {
    const int year = std::clamp(parts.year, 1, 9999);
    const int month = parts.month >= 1 && parts.month <= 12 ? parts.month : base.date().month();
    const QDate day = QDate(year, month, 1).addDays(qint64(parts.day) - 1);
    const qint64 seconds = qint64(parts.hour) * 3600 + qint64(parts.minute) * 60 + parts.second;
    const QDateTime date = QDateTime(day, QTime(0, 0), Qt::LocalTime).addSecs(seconds);
    // Parts far out of range roll past the calendar's end; such a file keeps the base date.
    return date.isValid() ? date : base;
}

const QString& requiredPart(const QStringList& parts, int index, const QString& what, QStringView text) {
    if (index < 0 || index >= parts.size()) {
        throw DataException(QStringLiteral("The %1 \"%2\" of this file cannot be read.").arg(what, text));
    }
    return parts[index];
}

std::optional<QStringList> leadingLines(const FolderItem& file, int count) {
    // A header line longer than this cannot match any label or banner the readers look for.
    constexpr qint64 kMostHeaderBytes = 64 * 1024;
    QFile device(file.AbsolutePath());
    if (file.IsNull() || !device.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    QByteArray head;
    QStringList lines;
    // One line more than asked for (if only its start) shows that the first `count` are whole.
    while (lines.size() <= count && head.size() < kMostHeaderBytes && !device.atEnd()) {
        head += device.read(4096);
        lines = FileText::SplitText(head);
    }
    lines = lines.mid(0, count);
    while (lines.size() < count) {
        lines << QString();
    }
    return lines;
}

std::unique_ptr<FileText> openLines(const FolderItem& file) {
    try {
        return std::make_unique<FileText>(file);
    } catch (const RuntimeException&) {
        return nullptr;
    }
}

std::unique_ptr<FileText> openLinesForLoad(const FolderItem& file) {
    auto lines = openLines(file);
    if (!lines) {
        throw DataException(QStringLiteral("The file \"%1\" could not be opened.").arg(file.Name()));
    }
    return lines;
}
