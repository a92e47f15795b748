// Splits arbitrary bytes into lines in every encoding the reader offers, and checks
// the Latin-1 lines against the text with each line ending turned into one LF. Then
// reads the same bytes as a stream in tiny blocks (line ends fall across blocks) with a
// short longest line, which must give the same lines, cut where they are longer.
#include "core/FileText.h"
#include "core/LineStream.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <cstdlib>

namespace {

QByteArray withUnifiedLineEnds(QByteArray bytes) {
    return bytes.replace("\r\n", "\n").replace('\r', '\n');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const QStringList lines = FileText::SplitText(bytes);
    const QByteArray rejoined = lines.join(QLatin1Char('\n')).toLatin1();
    if (rejoined != withUnifiedLineEnds(bytes)) {
        std::abort();
    }

    if (size > 0) {
        QBuffer device;
        device.setData(bytes.mid(1));
        device.open(QIODevice::ReadOnly);
        const qsizetype longest = 1 + data[0] % 16;
        LineStream stream(device, LineStream::FinalLineEnd::GivesEmptyLine, longest, 1 + data[0] / 16);
        const QStringList whole = FileText::SplitText(bytes.mid(1));
        for (const QString& line : whole) {
            const QByteArray expected = line.toLatin1();
            if (stream.AtEnd() || stream.ReadLine() != expected.left(longest) ||
                stream.LastLineCut() != (expected.size() > longest)) {
                std::abort();
            }
        }
        if (!stream.AtEnd()) {
            std::abort();
        }
    }

    for (auto encoding : {QStringConverter::Utf8, QStringConverter::Utf16LE, QStringConverter::Utf16BE,
                          QStringConverter::Utf32LE, QStringConverter::System}) {
        for (const QString& line : FileText::SplitText(bytes, encoding)) {
            if (line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r'))) {
                std::abort();
            }
        }
    }
    return 0;
}
