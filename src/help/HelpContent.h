#pragma once

#include "platform/Dictionary.h"

#include <QByteArray>

#include <vector>

// What a help archive holds: its topics, each a dictionary of entry name to text ("key", "title",
// "content", ...), in the order of their "index" attributes.
struct HelpArchive {
    std::vector<DictionaryPtr> topics;
    // The archive is of the current format version (2).
    bool currentVersion = false;
    // The archive is of a newer format than this program knows (version 3 or more); its topics are read
    // all the same, but the program must be updated.
    bool needsUpdate = false;
};

// Reads the help archive "Velmora Help.hxz": the gzip compression of one XML document whose root carries
// "version" and "count" and whose child elements are the topics, each with an "index" attribute and one
// child element per entry. Stateless; never touches a widget, so it can be fuzzed.
class HelpContent {
public:
    // The archive's bytes without their gzip compression; bytes that are not a complete gzip stream come
    // back unchanged, which is how an uncompressed archive is read.
    static QByteArray Decompress(const QByteArray& archive);

    // The topics of an archive, decompressed first when compressed is true. Raises XmlException when the
    // bytes are no well-formed XML document (an empty archive included).
    static HelpArchive Read(const QByteArray& archive, bool compressed);
    // The topics of an XML document.
    static HelpArchive ReadDocument(const QByteArray& xml);

    // The largest archive Decompress unpacks; a bigger one is treated as damaged.
    static constexpr qsizetype kMaxDecompressedBytes = 64 * 1024 * 1024;
};
