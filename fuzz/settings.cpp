// Settings and recording files come from disk, where anything can happen to them:
// reading must end in a dictionary or a runtime exception, and whatever was read must
// be written back as a document that reads again to the same values (the printed text
// alone cannot show a value the printer and the reader both change the same way), so
// that a second write prints the very same text.
#include "core/XMLDocumentToFormattedString.h"
#include "core/XmlDictionaryExt.h"
#include "platform/RuntimeException.h"

#include <cmath>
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

bool sameValue(const Value& a, const Value& b);

// The same entries in the same order; a nil entry is not written, so it counts as absent.
bool sameEntries(const Dictionary& a, const Dictionary& b) {
    QStringList keysA;
    QStringList keysB;
    for (int i = 0; i < a.Count(); ++i) {
        if (!a.Value(i).isNil()) {
            keysA.append(a.Key(i));
        }
    }
    for (int i = 0; i < b.Count(); ++i) {
        if (!b.Value(i).isNil()) {
            keysB.append(b.Key(i));
        }
    }
    if (keysA != keysB) {
        return false;
    }
    for (const QString& key : keysA) {
        if (!sameValue(a.Value(key), b.Value(key))) {
            return false;
        }
    }
    return true;
}

// Equal values, where a NaN equals a NaN of the same kind.
bool sameValue(const Value& a, const Value& b) {
    if (a.kind() != b.kind()) {
        return false;
    }
    if (a.kind() == Value::Kind::Dictionary) {
        return sameEntries(*a.toDictionary(), *b.toDictionary());
    }
    if ((a.kind() == Value::Kind::Double || a.kind() == Value::Kind::Single) && std::isnan(a.toDouble())) {
        return std::isnan(b.toDouble());
    }
    return a == b;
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
    if (!sameEntries(dictionary, *reread) || printed(*reread, rules, pairs) != text) {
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
