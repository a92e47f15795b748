/*
 * Reads the reply in one streaming pass while tracking element depth. The first node decides
 * whether the root is Versions, and each qualifying VersionInfo at depth two gathers its direct
 * children until its end tag emits the entry. Errors are checked only after the loop, so a broken
 * reply raises even after some entries were logged.
 */
#include "update/UpdateReply.h"

#include "platform/RuntimeException.h"

#include <QXmlStreamReader>

#include <optional>

namespace {

// What one VersionInfo element held, gathered while its children stream past.
struct VersionInfo {
    QString version;
    QString updateURL;
    // Counts the direct children; adjacent Characters tokens count as a single node.
    int childNodes = 0;
    bool onlyText = true;
    QString text;
    bool lastWasText = false; // the reader may cut one text node into several pieces

    void addText(QStringView piece) {
        if (!lastWasText) {
            ++childNodes;
        }
        lastWasText = true;
        text += piece;
    }
    void addOtherNode() {
        ++childNodes;
        onlyText = false;
        lastWasText = false;
    }
    QString description() const {
        if (childNodes != 1 || !onlyText) {
            return {};
        }
        return QString::fromUtf8(QByteArray::fromBase64(text.trimmed().toLatin1()));
    }
};

// Text is no node here, so whitespace, the XML declaration or a DTD before the root do not count
// as the first node.
bool isNode(QXmlStreamReader::TokenType token) {
    return token == QXmlStreamReader::StartElement || token == QXmlStreamReader::Comment ||
           token == QXmlStreamReader::ProcessingInstruction;
}

} // namespace

std::vector<UpdateUpdateEntry> UpdateReply::Read(const QByteArray& reply,
                                                 const std::function<void(const QString&)>& log) {
    std::vector<UpdateUpdateEntry> entries;
    QXmlStreamReader xml(reply);
    int depth = 0;
    bool firstNodeSeen = false;
    bool inVersions = false;
    std::optional<VersionInfo> info;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // Only the first node decides: a comment before the root makes inVersions false, and the
        // document offers nothing.
        if (depth == 0 && isNode(token) && !firstNodeSeen) {
            firstNodeSeen = true;
            inVersions = token == QXmlStreamReader::StartElement && xml.name() == u"Versions";
        }
        // This check runs before the depth changes, so a child's start element is seen at depth
        // two, while its own content, at depth three, is never counted.
        if (depth == 2 && info) {
            if (token == QXmlStreamReader::Characters) {
                info->addText(xml.text());
            } else if (isNode(token)) {
                info->addOtherNode();
            }
        }
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const QXmlStreamAttributes attributes = xml.attributes();
            // A VersionInfo missing either attribute opens no record, so its end element emits
            // nothing.
            if (depth == 2 && inVersions && xml.name() == u"VersionInfo" &&
                attributes.hasAttribute("version") && attributes.hasAttribute("updateURL")) {
                info.emplace();
                info->version = attributes.value("version").toString();
                info->updateURL = attributes.value("updateURL").toString();
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
            if (depth == 1 && info) {
                log(QStringLiteral("Update entry:") + info->version + QStringLiteral(": <") +
                    info->updateURL);
                entries.emplace_back(info->version, info->updateURL, info->description());
                info.reset();
            }
        }
    }
    if (xml.hasError()) {
        throw XmlException(QStringLiteral("The update service's reply is not XML: ") + xml.errorString());
    }
    return entries;
}
