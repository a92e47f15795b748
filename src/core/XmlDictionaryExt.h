#pragma once

#include "core/Delegate.h"
#include "core/XMLKeys.h"
#include "core/XmlDocument.h"
#include "platform/Dictionary.h"
#include "platform/FolderItem.h"
#include "platform/Pair.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QXmlStreamReader>

#include <vector>

// The XML form of typed dictionaries, the storage format of every settings file and
// of the recorded GPS files. Each entry becomes one element named after the kind of
// its value ("Integer", "Single", "Number", "Currency", "Date", "String", "Boolean",
// "Color", "Dictionary", "DiskURL") carrying the entry's key in its "Key" attribute.
// Rename rules (XMLKeys) and container/child pairs (Pair of two names) map chosen
// entries onto a fixed vocabulary. Both directions stream, so hour-long recordings
// of half a million elements are read and written in linear time.
namespace XmlDictionaryExt {

// Asked, with an entry's "Key" attribute and its "file:" URL text, for a file reference
// that no longer resolves; answers the item to use, or nil.
using FolderItemResolutionDelegate = Delegate<FolderItem(const QString& key, const QString& urlPath)>;

// Writes the dictionary as the document's root element. Values that the format has no
// element for (nil, Int64, other objects) are left out.
void ToXmlNode(const Dictionary& dictionary, XmlDocument& document, const std::vector<XMLKeys>& rules = {},
               const std::vector<Pair>& pairs = {});

// Reads the element at which the reader stands (or the next one) and everything in it.
// A root whose type is not "Dictionary" reads as an empty dictionary. A malformed
// document raises XmlException; a Currency text without ".", a Date text without "T"
// or a Date zone without ":" raises OutOfBoundsException.
DictionaryPtr ToDictionary(QXmlStreamReader& reader, const std::vector<XMLKeys>& rules = {},
                           const std::vector<Pair>& pairs = {},
                           const FolderItemResolutionDelegate& resolver = {});
DictionaryPtr ToDictionary(QXmlStreamReader& reader, const FolderItemResolutionDelegate& resolver);
// The whole document in the text (UTF-8 unless its declaration says otherwise); also
// raises XmlException for anything malformed after the root element.
DictionaryPtr ToDictionary(QByteArrayView documentText, const std::vector<XMLKeys>& rules = {},
                           const std::vector<Pair>& pairs = {},
                           const FolderItemResolutionDelegate& resolver = {});
DictionaryPtr ToDictionary(QByteArrayView documentText, const FolderItemResolutionDelegate& resolver);

// The value of the element at which the reader stands. overrideType 0 reads it by its
// name; 8 (the String type code) reads it as "String" whatever its name. Other codes
// are a programming error: they trip an assertion and read as "String" too.
Value NodeToSimpleType(QXmlStreamReader& reader, int32_t overrideType, const std::vector<XMLKeys>& rules = {},
                       const std::vector<Pair>& pairs = {}, const FolderItemResolutionDelegate& resolver = {});

// "2008-06-14T13:05:09-07:00": the wall-clock time in the date's own zone and its
// offset from GMT ("Z" for none).
QString DateToXMLDate(const QDateTime& date);
// The moment of such a text as a local date; a text without a zone is local time.
QDateTime XMLDateToDate(QStringView text);

} // namespace XmlDictionaryExt
