#include "core/XMLDocumentToFormattedString.h"

#include <string_view>

namespace {

constexpr char kLineEnd = '\n';

// The end of the line of markup that starts at `from`: just past a ">" that a "<"
// follows, directly or after one line end (some libraries break the line after the
// declaration). `next` is set to that "<". Text and attribute values never hold a raw
// "<", so no line ends inside them.
size_t markupLineEnd(std::string_view text, size_t from, size_t& next) {
    for (size_t i = text.find('>', from); i != std::string_view::npos; i = text.find('>', i + 1)) {
        if (i + 1 < text.size() && text[i + 1] == '<') {
            next = i + 1;
            return i + 1;
        }
        if (i + 2 < text.size() && text[i + 1] == kLineEnd && text[i + 2] == '<') {
            next = i + 2;
            return i + 1;
        }
    }
    next = text.size();
    return text.size();
}

// The tag name: from the second character up to the first space before the first
// ">", or up to that ">". An end tag's name includes its "/".
std::string_view tagName(std::string_view line) {
    const size_t gt = line.find('>');
    const size_t space = line.find(' ');
    const size_t end = space < gt ? space : (gt != std::string_view::npos ? gt : line.size());
    return end > 1 ? line.substr(1, end - 1) : std::string_view();
}

bool containsEndTag(std::string_view line, std::string_view name) {
    for (size_t at = line.find("</"); at != std::string_view::npos; at = line.find("</", at + 2)) {
        const std::string_view rest = line.substr(at + 2);
        if (rest.size() > name.size() && rest.substr(0, name.size()) == name && rest[name.size()] == '>') {
            return true;
        }
    }
    return false;
}

void appendFormattedLine(QByteArray& out, std::string_view line, int& depth) {
    const std::string_view name = tagName(line);
    if (!name.empty() && name.front() == '/') {
        depth = depth > 0 ? depth - 1 : 0;
        out.append(depth, '\t').append(line.data(), static_cast<qsizetype>(line.size()));
        return;
    }
    out.append(depth, '\t').append(line.data(), static_cast<qsizetype>(line.size()));
    const bool selfClosing = line.size() >= 2 && line.substr(line.size() - 2) == "/>";
    if (!selfClosing && !containsEndTag(line, name)) {
        ++depth;
    }
}

} // namespace

namespace XMLDocumentToFormattedString {

QByteArray ToFormattedString(const XmlDocument& document) { return ToFormattedString(document.ToString()); }

QByteArray ToFormattedString(QByteArrayView serialisedDocument) {
    std::string_view text(serialisedDocument.data(), static_cast<size_t>(serialisedDocument.size()));
    while (!text.empty() && (text.back() == kLineEnd || text.back() == '\r' || text.back() == ' ')) {
        text.remove_suffix(1);
    }
    QByteArray out;
    if (text.empty()) {
        return out;
    }
    out.reserve(serialisedDocument.size() + serialisedDocument.size() / 4);
    size_t next = 0;
    const size_t firstEnd = markupLineEnd(text, 0, next);
    out.append(text.data(), static_cast<qsizetype>(firstEnd)).append(kLineEnd);
    int depth = 0;
    while (next < text.size()) {
        const size_t start = next;
        const size_t end = markupLineEnd(text, start, next);
        appendFormattedLine(out, text.substr(start, end - start), depth);
        out.append(kLineEnd);
    }
    return out;
}

QByteArray FormatXMLLine(QByteArrayView line, QByteArray& indentation) {
    QByteArray out;
    int depth = static_cast<int>(indentation.size());
    appendFormattedLine(out, std::string_view(line.data(), static_cast<size_t>(line.size())), depth);
    indentation = QByteArray(depth, '\t');
    return out;
}

} // namespace XMLDocumentToFormattedString
