/*
 * Builds a downloaded session's file name and path from its session header block, with no other
 * state. FieldText reads one text field with bounds checks. FileName joins the two name fields and
 * the extension. FilePath optionally adds year and month folders, read as single bytes through
 * byteAt, before the name.
 */
#include "download/GTPRRSessionNaming.h"

#include "core/FolderItemUtils.h"

namespace {

// Where the texts sit in the session header block, and how wide their fields are (up to the next field).
constexpr int kNameOffset = 6;
constexpr int kNameWidth = 34;
constexpr int kSecondNameOffset = 128;
constexpr int kSecondNameWidth = 16;
constexpr int kMonthOffset = 63;
constexpr int kYearOffset = 65;

// An offset past the block's end reads as 0, so a short block still gives folders "2000" and "00"
// rather than failing.
uint8_t byteAt(const QByteArray& block, int offset) {
    return offset < block.size() ? uint8_t(block[offset]) : 0;
}

} // namespace

QString GTPRRSessionNaming::FieldText(const QByteArray& headerBlock, int offset, int width) {
    QString text;
    // The end is clamped to the block's size, so a field running past a short block stops early;
    // an offset beyond the block gives an empty text.
    const int end = std::min<int>(offset + width, int(headerBlock.size()));
    for (int i = offset; i < end && headerBlock[i] != '\0'; ++i) {
        const auto c = uint8_t(headerBlock[i]);
        // For example, the bytes 'A', 0xE9, 'B' become "A_B".
        text.append(c >= 0x20 && c <= 0x7E ? QChar(c) : QChar(u'_'));
    }
    return text;
}

QString GTPRRSessionNaming::FileName(const QByteArray& headerBlock, const QString& extension) {
    QString name = FieldText(headerBlock, kNameOffset, kNameWidth) + QLatin1Char(' ') +
                   FieldText(headerBlock, kSecondNameOffset, kSecondNameWidth) + extension;
    // For example, a name field "LAP:1", a second name "RUN" and ".grr" give "LAP_1 RUN.grr".
    return name.replace(QLatin1Char(':'), QLatin1Char('_'));
}

QString GTPRRSessionNaming::FilePath(const QString& folderPath, const QByteArray& headerBlock, bool organized,
                                     const QString& extension) {
    QString path = folderPath;
    if (organized) {
        path = FolderItemUtils::ShellPathChild(
            path, QStringLiteral("%1").arg(2000 + byteAt(headerBlock, kYearOffset), 4, 10, QLatin1Char('0')));
        path = FolderItemUtils::ShellPathChild(
            path, QStringLiteral("%1").arg(byteAt(headerBlock, kMonthOffset), 2, 10, QLatin1Char('0')));
    }
    return FolderItemUtils::ShellPathChild(path, FileName(headerBlock, extension));
}
