#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QXmlStreamWriter>

// An XML document written front to back as UTF-8: the declaration, then the root
// element that a writer such as XmlDictionaryExt::ToXmlNode streams into writer().
// ToString() gives the text with no whitespace between tags, as the pretty printer
// expects it.
class XmlDocument {
public:
    XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    QXmlStreamWriter& writer() { return mWriter; }
    // The serialised document so far (complete once the root element is closed).
    const QByteArray& ToString() const { return mSink.bytes; }

private:
    // Appends to a byte array, which grows geometrically (QBuffer reallocates to the
    // exact size on every write, which makes long documents slow to build).
    struct Sink : QIODevice {
        QByteArray bytes;

        qint64 readData(char*, qint64) override { return -1; }
        qint64 writeData(const char* data, qint64 size) override {
            bytes.append(data, size);
            return size;
        }
    };

    Sink mSink;
    QXmlStreamWriter mWriter;
};
