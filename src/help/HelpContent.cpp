#include "help/HelpContent.h"

#include "platform/IntegerConversion.h"
#include "platform/NumberText.h"
#include "platform/RuntimeException.h"

#include <QXmlStreamReader>

#include <zlib.h>

#include <map>

namespace {

// gzip framing only: raw deflate or zlib streams are not archives.
constexpr int kGzipWindowBits = 15 + 16;

// A number attribute as the framework reads one: its leading numeric part, truncated toward zero; 0 when
// absent or not a number.
int32_t numberAttribute(const QXmlStreamAttributes& attributes, QLatin1StringView name) {
    return saturatingInt32(leadingDouble(attributes.value(name)));
}

void skipElement(QXmlStreamReader& xml) {
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
}

// An entry's value: the text of its first child node; "Untitled" when it has none. The reader stands on the
// entry's start and is left after its end.
QString entryValue(QXmlStreamReader& xml) {
    QXmlStreamReader::TokenType token = xml.readNext();
    if (token == QXmlStreamReader::EndElement) {
        return QStringLiteral("Untitled");
    }
    QString text;
    // The stream reader may hand one text node over in pieces.
    while (token == QXmlStreamReader::Characters) {
        text += xml.text();
        token = xml.readNext();
    }
    if (token != QXmlStreamReader::EndElement) {
        skipElement(xml);
    }
    return text;
}

DictionaryPtr readTopic(QXmlStreamReader& xml) {
    DictionaryPtr topic = Dictionary::Create();
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            break;
        }
        if (token == QXmlStreamReader::StartElement) {
            const QString name = xml.name().toString();
            topic->SetValue(name, entryValue(xml));
        }
    }
    return topic;
}

// Reads up to the document's first node, skipping the XML declaration; true when that node is an element.
bool atRootElement(QXmlStreamReader& xml) {
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartDocument ||
            (token == QXmlStreamReader::Characters && xml.isWhitespace())) {
            continue;
        }
        return token == QXmlStreamReader::StartElement;
    }
    return false;
}

void readToEnd(QXmlStreamReader& xml) {
    while (!xml.atEnd()) {
        xml.readNext();
    }
    if (xml.hasError()) {
        throw XmlException(QStringLiteral("The help archive is no XML document: %1 (line %2)")
                               .arg(xml.errorString())
                               .arg(xml.lineNumber()));
    }
}

} // namespace

QByteArray HelpContent::Decompress(const QByteArray& archive) {
    z_stream stream{};
    if (inflateInit2(&stream, kGzipWindowBits) != Z_OK) {
        return archive;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(archive.constData()));
    stream.avail_in = static_cast<uInt>(archive.size());
    QByteArray document;
    int status = Z_OK;
    char chunk[64 * 1024];
    while (status == Z_OK && document.size() <= kMaxDecompressedBytes) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        document.append(chunk, qsizetype(sizeof chunk - stream.avail_out));
    }
    inflateEnd(&stream);
    // Anything short of one whole gzip stream (plain XML, a cut or damaged archive) is not compressed.
    if (status != Z_STREAM_END || document.isEmpty() || document.size() > kMaxDecompressedBytes) {
        return archive;
    }
    return document;
}

HelpArchive HelpContent::Read(const QByteArray& archive, bool compressed) {
    return ReadDocument(compressed ? Decompress(archive) : archive);
}

HelpArchive HelpContent::ReadDocument(const QByteArray& xml) {
    QXmlStreamReader reader(xml);
    HelpArchive result;
    result.currentVersion = true;
    if (!atRootElement(reader)) {
        readToEnd(reader);
        result.currentVersion = false;
        return result;
    }
    const int32_t version = numberAttribute(reader.attributes(), QLatin1StringView("version"));
    result.needsUpdate = version >= 3;
    result.currentVersion = result.needsUpdate || version == 2;
    const int32_t count = numberAttribute(reader.attributes(), QLatin1StringView("count"));
    // Slots by index rather than an array of count byIndex: the count comes from the file.
    std::map<int32_t, DictionaryPtr> byIndex;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) {
            break;
        }
        if (token != QXmlStreamReader::StartElement) {
            continue;
        }
        const int32_t index = numberAttribute(reader.attributes(), QLatin1StringView("index"));
        DictionaryPtr topic = readTopic(reader);
        if (index >= 0 && index < count) {
            byIndex[index] = std::move(topic);
        }
    }
    readToEnd(reader);
    for (auto& [index, topic] : byIndex) {
        result.topics.push_back(std::move(topic));
    }
    return result;
}
