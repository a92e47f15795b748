/*
 * Picks a topic's parser by its leading marker. RTF goes to RtfReader. A styled-run record loses
 * its marker and has its Base64 decoded before StyledRunRecord reads it. Anything else gives no
 * value.
 */
#include "help/TopicText.h"

#include "help/RtfReader.h"
#include "help/StyledRunRecord.h"

namespace {

const QString kRtfPrefix = QStringLiteral("{\\rtf1");
const QString kStyledRunsPrefix = QStringLiteral("ZQstH001");

} // namespace

// Prefixes compare as the program's texts always do, without regard to letter case.
bool TopicText::IsRtf(const QString& content) {
    return content.startsWith(kRtfPrefix, Qt::CaseInsensitive);
}

bool TopicText::IsStyledRuns(const QString& content) {
    return content.startsWith(kStyledRunsPrefix, Qt::CaseInsensitive);
}

std::optional<StyledText> TopicText::Parse(const QString& content) {
    if (IsRtf(content)) {
        return RtfReader::Parse(content);
    }
    if (IsStyledRuns(content)) {
        // The marker's own length is cut, so the case-insensitive match still drops exactly its
        // eight characters.
        const QByteArray base64 = content.mid(kStyledRunsPrefix.size()).toLatin1();
        return StyledRunRecord::Parse(QByteArray::fromBase64(base64));
    }
    return std::nullopt;
}
