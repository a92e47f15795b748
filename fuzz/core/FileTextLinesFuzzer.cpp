// Splits arbitrary bytes into lines in every encoding the reader offers, and checks
// the Latin-1 lines against the text with each line ending turned into one LF.
#include "core/FileText.h"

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
