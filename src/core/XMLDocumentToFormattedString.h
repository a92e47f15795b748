#pragma once

#include "core/XmlDocument.h"

#include <QByteArray>
#include <QByteArrayView>

// The printed form of the program's XML files: the declaration on the first line,
// then one element per line, indented by one tab per open element, every line ended
// by "\n". Only markup is split and indented: character data and attribute values
// (multi-line error reports, wrapped Base64 keys) come through unchanged.
namespace XMLDocumentToFormattedString {

QByteArray ToFormattedString(const XmlDocument& document);
// The same for a serialised document (UTF-8, no whitespace between tags).
QByteArray ToFormattedString(QByteArrayView serialisedDocument);

// One line of markup with the indentation in front; updates the indentation (a run
// of tabs) for the lines that follow: one more after a start tag whose element stays
// open, one less for an end tag.
QByteArray FormatXMLLine(QByteArrayView line, QByteArray& indentation);

} // namespace XMLDocumentToFormattedString
