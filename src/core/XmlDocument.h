#pragma once

#include <QBuffer>
#include <QByteArray>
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
    const QByteArray& ToString() const { return mText; }

private:
    QByteArray mText;
    QBuffer mBuffer;
    QXmlStreamWriter mWriter;
};
