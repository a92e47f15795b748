#pragma once

#include "update/UpdateUpdateEntry.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

// The update service's reply: an XML document whose first node is the element "Versions", holding one
// "VersionInfo" element per offered update with the attributes "version" and "updateURL". A VersionInfo whose
// only child node is text carries its description as Base64 (decoded, then read as UTF-8); with any other
// content it has none. Other children are skipped, and a document rooted elsewhere offers nothing.
namespace UpdateReply {

// The offered updates in the reply's order; each is also told to log ("Update entry:<version>: <<url>").
// Raises XmlException when the reply is not a well-formed XML document (an empty reply included).
std::vector<UpdateUpdateEntry> Read(const QByteArray& reply, const std::function<void(const QString&)>& log);

} // namespace UpdateReply
