// Settings and recording files come from disk, where anything can happen to them:
// reading must end in a dictionary or a runtime exception, and whatever was read must
// be written back as a document that reads again to the same dictionary, so that a
// second write prints the very same text.
#include "core/XMLDocumentToFormattedString.h"
#include "core/XmlDictionaryExt.h"
#include "platform/RuntimeException.h"

#include <cstdint>
#include <cstdlib>

namespace {

const std::vector<XMLKeys> kRules = {
    XMLKeys("NMEAData", "", "Dictionary"),
    XMLKeys("entries", "entries", "Dictionary"),
    XMLKeys("elapsedTime", "timeFromStart", "Number"),
};
const std::vector<Pair> kPairs = {{"entries", "entry"}};

QByteArray printed(const Dictionary& dictionary, const std::vector<XMLKeys>& rules,
                   const std::vector<Pair>& pairs) {
    XmlDocument document;
    XmlDictionaryExt::ToXmlNode(dictionary, document, rules, pairs);
    return XMLDocumentToFormattedString::ToFormattedString(document);
}

void rewriteAndReread(const Dictionary& dictionary, const std::vector<XMLKeys>& rules,
                      const std::vector<Pair>& pairs) {
    const QByteArray text = printed(dictionary, rules, pairs);
    DictionaryPtr reread;
    try {
        reread = XmlDictionaryExt::ToDictionary(text, rules, pairs);
    } catch (const RuntimeException&) {
        abort(); // a document of our own making must always read
    }
    // Texts, not values, are compared: a NaN reads back as NaN but never equals itself.
    if (printed(*reread, rules, pairs) != text) {
        abort();
    }
}

void readAndRewrite(QByteArrayView input, const std::vector<XMLKeys>& rules, const std::vector<Pair>& pairs) {
    DictionaryPtr dictionary;
    try {
        dictionary = XmlDictionaryExt::ToDictionary(input, rules, pairs);
    } catch (const RuntimeException&) {
        return;
    }
    rewriteAndReread(*dictionary, rules, pairs);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    readAndRewrite(input, {}, {});
    readAndRewrite(input, kRules, kPairs);
    return 0;
}
