#include "plugin/ProxyExceptions.h"

#include <bitset>
#include <limits>

namespace {

constexpr std::size_t kNone = std::string_view::npos;

// Pattern bytes other than "*" each match exactly one text byte, so every such element is kept as the set
// of bytes it accepts. That lets the star search backtrack only to the last star: linear in the text per
// star instead of exponential in the number of stars, with the same results.
struct PatternElement {
    bool star = false;
    std::bitset<256> accepts;
};

int signedOrder(unsigned char byte) {
    return static_cast<signed char>(byte);
}

// Set ranges compare their ends as signed bytes, so bytes 128..255 sort below ASCII; a reversed range
// holds only its two ends.
void addRange(std::bitset<256>& members, unsigned char low, unsigned char high) {
    if (signedOrder(low) > signedOrder(high)) {
        members.set(low);
        members.set(high);
        return;
    }
    for (int value = signedOrder(low); value <= signedOrder(high); ++value) {
        members.set(static_cast<unsigned char>(value));
    }
}

// Reads a set whose "[" ends just before `pos`. Returns the position after its "]", or kNone when the
// pattern ends first (such a set never matches).
std::size_t readSet(std::string_view pattern, std::size_t pos, std::bitset<256>& members) {
    const bool negated = pos < pattern.size() && pattern[pos] == '^';
    if (negated) {
        ++pos;
    }
    if (pos >= pattern.size()) {
        return kNone;
    }
    // The first byte is always a member, even "]" or "-".
    unsigned char previous = pattern[pos++];
    members.set(previous);
    while (pos < pattern.size()) {
        const unsigned char byte = pattern[pos];
        if (byte == ']') {
            if (negated) {
                members.flip();
            }
            return pos + 1;
        }
        if (byte == '-' && pos + 1 < pattern.size()) {
            const unsigned char high = pattern[pos + 1];
            if (high == ']') {
                addRange(members, previous, 0x7f); // "x-]" is open upwards
                ++pos;
                continue;
            }
            addRange(members, previous, high);
            previous = high; // "a-c-e" continues from "c"
            pos += 2;
            continue;
        }
        members.set(byte);
        previous = byte;
        ++pos;
    }
    return kNone;
}

std::vector<PatternElement> parsePattern(std::string_view pattern) {
    std::vector<PatternElement> elements;
    std::size_t pos = 0;
    while (pos < pattern.size()) {
        const unsigned char byte = pattern[pos++];
        PatternElement element;
        if (byte == '*') {
            if (elements.empty() || !elements.back().star) {
                element.star = true;
                elements.push_back(element);
            }
            continue;
        }
        if (byte == '?') {
            element.accepts.set();
        } else if (byte == '[') {
            pos = readSet(pattern, pos, element.accepts);
            if (pos == kNone) {
                element.accepts.reset();
                pos = pattern.size();
            }
        } else if (byte == '\\') {
            // A trailing backslash stands for itself.
            element.accepts.set(pos < pattern.size() ? static_cast<unsigned char>(pattern[pos++]) : '\\');
        } else {
            element.accepts.set(byte);
        }
        elements.push_back(element);
    }
    return elements;
}

bool matches(std::string_view text, const std::vector<PatternElement>& elements) {
    std::size_t t = 0;
    std::size_t e = 0;
    std::size_t lastStar = kNone;
    std::size_t textAtLastStar = 0;
    while (t < text.size()) {
        if (e < elements.size() && elements[e].star) {
            lastStar = e++;
            textAtLastStar = t;
        } else if (e < elements.size() && elements[e].accepts.test(static_cast<unsigned char>(text[t]))) {
            ++e;
            ++t;
        } else if (lastStar == kNone) {
            return false;
        } else {
            // Let the last star swallow one more byte and try the rest again.
            e = lastStar + 1;
            t = ++textAtLastStar;
        }
    }
    while (e < elements.size() && elements[e].star) {
        ++e;
    }
    return e == elements.size();
}

bool blockContains(std::string_view blockStart, std::string_view prefixText, std::uint32_t addressValue) {
    const std::int32_t prefix = stringToPositiveInt(prefixText);
    if (prefix < 1 || prefix > 32) {
        return false;
    }
    const std::uint32_t start = calcIPAddress(blockStart, prefix);
    if (start == 0 || addressValue == 0) {
        return false;
    }
    const std::uint64_t end = std::uint64_t{start} + (std::uint64_t{1} << (32 - prefix)) - 1;
    return addressValue >= start && addressValue <= end;
}

bool excepts(const std::string& entry, std::string_view address, std::uint32_t addressValue) {
    const auto pieces = split(entry, "/");
    if (pieces.size() == 2) {
        return blockContains(pieces[0], pieces[1], addressValue);
    }
    const std::uint32_t exact = calcIPAddress(entry, 32);
    if (exact != 0 && exact == addressValue) {
        return true;
    }
    return amatch(address, entry);
}

} // namespace

bool willUseProxyIfAvailable(std::string address, bool excludeSimpleHostnames,
                             const std::vector<std::string>& exceptions) {
    const bool provisional = !excludeSimpleHostnames || address.find('.') != std::string::npos;
    const std::uint32_t addressValue = calcIPAddress(address, 32);
    for (const auto& entry : exceptions) {
        if (excepts(entry, address, addressValue)) {
            return false;
        }
    }
    return provisional;
}

std::uint32_t calcIPAddress(std::string_view text, int bits) {
    if (bits < 1 || bits > 32) {
        return 0;
    }
    const auto pieces = split(text, ".");
    // One piece per started byte of the prefix; more than four pieces is not an IPv4 address.
    if (pieces.size() < static_cast<std::size_t>((bits + 7) / 8) || pieces.size() > 4) {
        return 0;
    }
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::int32_t piece = stringToPositiveInt(pieces[i]);
        if (piece < 0 || piece > 255) {
            return 0;
        }
        value |= static_cast<std::uint32_t>(piece) << (24 - 8 * i);
    }
    const std::uint32_t mask = bits == 32 ? 0xFFFFFFFFu : ~(0xFFFFFFFFu >> bits);
    return value & mask;
}

std::vector<std::string> split(std::string_view text, std::string_view delimiters) {
    std::vector<std::string> pieces;
    while (!text.empty()) {
        const std::size_t at = text.find_first_of(delimiters);
        if (at == kNone) {
            pieces.emplace_back(text);
            break;
        }
        pieces.emplace_back(text.substr(0, at));
        text.remove_prefix(at + 1);
        if (text.empty()) {
            pieces.emplace_back();
        }
    }
    return pieces;
}

std::int32_t stringToPositiveInt(std::string_view text) {
    if (text.empty()) {
        return -1;
    }
    std::int64_t value = 0;
    for (const char byte : text) {
        if (byte < '0' || byte > '9') {
            return -1;
        }
        value = value * 10 + (byte - '0');
        if (value > std::numeric_limits<std::int32_t>::max()) {
            return -1;
        }
    }
    return static_cast<std::int32_t>(value);
}

bool amatch(std::string_view text, std::string_view pattern) {
    return matches(text, parsePattern(pattern));
}
