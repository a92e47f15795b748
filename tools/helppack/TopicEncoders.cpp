/*
 * Encodes a StyledText in two ways. The first is a little-endian binary record of the plain text
 * and each run's style and length, Base64-encoded behind an eight-character tag. The second is an
 * RTF document whose font and colour tables are built from the distinct values in the runs. Gzip
 * compresses the finished archive in one deflate call.
 */
#include "TopicEncoders.h"

#include <QList>
#include <QtEndian>

#include <stdexcept>
#include <vector>

#include <zlib.h>

namespace {

void putU16(QByteArray& out, uint16_t value) {
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void putI32(QByteArray& out, int32_t value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

QString rtfEscaped(const QString& text) {
    QString out;
    for (const QChar c : text) {
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += u'\\';
            out += c;
        } else if (c == u'\n') {
            out += QStringLiteral("\\par\n");
        } else if (c.unicode() >= 0xA0 && c.unicode() <= 0xFF) {
            out += QStringLiteral("\\'%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        } else if (c.unicode() > 0x7F) {
            // Signed 16-bit, with "?" for readers without Unicode.
            out += QStringLiteral("\\u%1?").arg(int(int16_t(c.unicode())));
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

QString TopicEncoders::StyledRuns(const StyledText& text) {
    const QByteArray utf8 = text.plainText().toUtf8();
    QByteArray record;
    // The record starts with the UTF-8 byte length of the whole plain text. One style entry per
    // run follows, in run order.
    putI32(record, int32_t(utf8.size()));
    record += utf8;
    for (const StyledRun& run : text.runs) {
        const QByteArray font = run.font.toUtf8();
        record.append(char(run.bold ? 1 : 0))
            .append(char(run.italic ? 1 : 0))
            .append(char(run.underline ? 1 : 0));
        record.append(char(run.color.red())).append(char(run.color.green())).append(char(run.color.blue()));
        putU16(record, uint16_t(run.size));
        putU16(record, uint16_t(font.size()));
        record += font;
        // The run length is counted in code points, not in UTF-16 units or bytes, and must fit the
        // 16-bit field.
        const auto characters = run.text.toUcs4().size();
        if (characters > 0xFFFF) {
            throw std::runtime_error("A styled run longer than 65535 characters");
        }
        putU16(record, uint16_t(characters));
    }
    return QStringLiteral("ZQstH001") + QString::fromLatin1(record.toBase64());
}

QString TopicEncoders::Rtf(const StyledText& text) {
    std::vector<QString> fonts;
    std::vector<Color> colors;
    // Returns the item's position, appending the item first if it is new. Each distinct font or
    // colour therefore gets one table entry, in order of first use.
    auto indexOf = [](auto& list, const auto& item) {
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i] == item) {
                return int(i);
            }
        }
        list.push_back(item);
        return int(list.size() - 1);
    };
    QString body;
    for (const StyledRun& run : text.runs) {
        body += QStringLiteral("{\\f%1\\fs%2\\cf%3")
                    .arg(indexOf(fonts, run.font))
                    .arg(run.size * 2)
                    .arg(indexOf(colors, run.color) + 1);
        body += run.bold ? QStringLiteral("\\b") : QString();
        body += run.italic ? QStringLiteral("\\i") : QString();
        body += run.underline ? QStringLiteral("\\ul") : QString();
        body += u' ' + rtfEscaped(run.text) + u'}';
    }
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\n{\\fonttbl");
    for (size_t i = 0; i < fonts.size(); ++i) {
        rtf += QStringLiteral("{\\f%1\\fswiss %2;}").arg(i).arg(fonts[i]);
    }
    rtf += QStringLiteral("}\n{\\colortbl;");
    for (const Color& color : colors) {
        rtf +=
            QStringLiteral("\\red%1\\green%2\\blue%3;").arg(color.red()).arg(color.green()).arg(color.blue());
    }
    return rtf + QStringLiteral("}\n") + body + QStringLiteral("\n}");
}

QByteArray TopicEncoders::Gzip(const QByteArray& bytes) {
    z_stream stream{};
    // Window bits of 15 + 16 ask zlib for a gzip header and trailer instead of a zlib wrapper.
    // Level 9 and memLevel 9 favour a small output.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("zlib cannot compress");
    }
    // deflateBound gives the largest possible output, so one Z_FINISH call is expected to
    // complete. Any status other than Z_STREAM_END is treated as failure.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(bytes.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int status = deflate(&stream, Z_FINISH);
    deflateEnd(&stream);
    if (status != Z_STREAM_END) {
        throw std::runtime_error("zlib could not finish the archive");
    }
    // total_out is the number of bytes actually written, so the buffer is cut down to the
    // compressed size.
    out.truncate(qsizetype(stream.total_out));
    return out;
}
