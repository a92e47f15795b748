/*
 * Tests the helpers behind proxy exceptions. willUseProxyIfAvailable decides, per destination
 * host, from the exception list and the simple-name flag. calcIPAddress turns dotted text and a
 * prefix length into a masked 32-bit value, split and stringToPositiveInt parse entries, and
 * amatch does wildcard matching with sets and escapes. Tables pin down edge inputs, an exhaustive
 * run compares amatch with a plain recursive matcher, and one case checks that many stars stay
 * fast on a long host.
 */
#include "plugin/ProxyExceptions.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Entries = std::vector<std::string>;

TEST(ProxyExceptions, DecidesWhetherTheProxyApplies) {
    const struct {
        const char* address;
        bool excludeSimple;
        Entries exceptions;
        bool useProxy;
    } cases[] = {
        // simple host names and the empty list
        {"intranet", true, {}, false},
        {"a.b", true, {}, true},
        {"intranet", false, {}, true},
        {"a.b", false, {}, true},
        // blocks
        {"10.1.2.3", false, {"10.0.0.0/8"}, false},
        {"10.1.2.3", false, {"10/8"}, false},
        {"11.1.2.3", false, {"10.0.0.0/8", "10/8"}, true},
        {"169.254.3.4", false, {"169.254/16"}, false},
        {"192.168.1.5", false, {"192.168.1.5/32"}, false},
        {"192.168.1.6", false, {"192.168.1.5/32"}, true},
        {"200.1.1.1", false, {"128.0.0.0/1"}, false},
        {"100.1.1.1", false, {"128.0.0.0/1"}, true},
        {"255.255.255.255", false, {"128.0.0.0/1"}, false},
        {"10.1.2.3", false, {"0.0.0.0/1", "10.0.0.0/0", "10.0.0.0/33", "10.0.0.0/", "10.0.0.0/x"}, true},
        {"10.1.2.3", false, {"10.0.0.300/8", "/8", "10.0.0.0/-8"}, true},
        {"example.com", false, {"10.0.0.0/8"}, true},
        // a block entry is never a pattern, even a broken one
        {"a.b", false, {"*.b/"}, true},
        {"a.b/", false, {"*.b/"}, true},
        // exact addresses compare by value
        {"192.168.1.5", false, {"192.168.1.5"}, false},
        {"192.168.001.005", false, {"192.168.1.5"}, false},
        {"192.168.1.5", false, {"192.168.001.005"}, false},
        {"192.168.1.50", false, {"192.168.1.5"}, true},
        {"0.0.0.0", false, {"0.0.0.0"}, false}, // not an address, but the same text as a pattern
        // patterns
        {"a.b", false, {"*.b"}, false},
        {"b", false, {"*.b"}, true},
        {"A.B", false, {"*.b"}, true},
        {"x/y/z", false, {"x/y/z"}, false},
        {"x/y/zz", false, {"x/y/z"}, true},
        {"10.0.0.1", false, {"10.0.0.*"}, false},
        {"10.0.0.1", false, {"10.0.0.?"}, false},
        {"10.0.0.12", false, {"10.0.0.?"}, true},
        {"www.example.com", false, {"www.*.com"}, false},
        {"www.example.org", false, {"www.*.com"}, true},
        {"www.example.com", false, {"www.example.*"}, false},
        // an exception wins over the simple-name rule, and a later entry still counts
        {"a.b", true, {"nothing", "a.*"}, false},
        {"intranet", true, {"other"}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(willUseProxyIfAvailable(c.address, c.excludeSimple, c.exceptions), c.useProxy)
            << c.address << " exclude-simple " << c.excludeSimple << " first entry "
            << (c.exceptions.empty() ? "" : c.exceptions.front());
    }
}

TEST(ProxyExceptions, ReadsDottedAddresses) {
    const struct {
        const char* text;
        int bits;
        std::uint32_t value;
    } cases[] = {
        {"10.1.2.3", 32, 0x0A010203},
        {"10", 8, 0x0A000000},
        {"169.254", 16, 0xA9FE0000},
        {"192.168.1.77", 24, 0xC0A80100},
        {"10.0.0.0", 1, 0},
        {"200.1.1.1", 1, 0x80000000},
        {"1..3.4", 32, 0},
        {"1.2.3.256", 32, 0},
        {"10.0.0", 32, 0},
        {"10.0.0", 24, 0x0A000000},
        {"10", 9, 0},
        {"", 8, 0},
        {"1.2.3.4.", 32, 0},
        {"1.2.3.4.5", 32, 0},
        {"-1.2.3.4", 32, 0},
        {"1.2.3.4", 0, 0},
        {"1.2.3.4", 33, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(calcIPAddress(c.text, c.bits), c.value) << c.text << "/" << c.bits;
    }
}

TEST(ProxyExceptions, SplitsAndReadsNumbers) {
    const struct {
        const char* text;
        const char* delimiters;
        Entries pieces;
    } splits[] = {
        {"", ".", {}},          {".", ".", {"", ""}}, {"a..b", ".", {"a", "", "b"}},
        {"a.", ".", {"a", ""}}, {"a", ".", {"a"}},    {"a/b.c", "/.", {"a", "b", "c"}},
    };
    // Empty pieces are kept between, before and after delimiters, but empty text gives no pieces
    // at all. Any single character of the delimiter string separates.
    for (const auto& c : splits) {
        EXPECT_EQ(split(c.text, c.delimiters), c.pieces) << c.text;
    }

    const struct {
        const char* text;
        std::int32_t value;
    } numbers[] = {{"", -1},           {"-1", -1},
                   {"+1", -1},         {" 1", -1},
                   {"1a", -1},         {"\xB9", -1},
                   {"007", 7},         {"256", 256},
                   {"0", 0},           {"2147483647", 2147483647},
                   {"2147483648", -1}, {"99999999999999999999", -1}};
    // Only plain digits are read: no sign and no space, leading zeros allowed, and anything above
    // 2147483647 gives -1, like any other failure.
    for (const auto& c : numbers) {
        EXPECT_EQ(stringToPositiveInt(c.text), c.value) << c.text;
    }
}

// In sets, a reversed range z-a matches its two end bytes but not q between them. A range with no
// end, a-, runs from a up through 0x7F. Bytes compare signed, so 0xC3 falls below a. A ] right
// after [ or ^ is literal, ^ negates but ! does not, and an unclosed set never matches.
TEST(ProxyExceptions, MatchesWildcardPatterns) {
    const struct {
        const char* text;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"", "*", true},
        {"", "**", true},
        {"", "*a", false},
        {"", "?", false},
        {"", "", true},
        {"a", "", false},
        {"abc", "a*c", true},
        {"abc", "a*", true},
        {"abc", "*c", true},
        {"abc", "*b", false},
        {"aXbXc", "a*b*c", true},
        {"acb", "a*b*c", false},
        {"mississippi", "*sip*", true},
        {"mississippi", "m*iss*ppi", true},
        // sets
        {"z", "[z-a]", true},
        {"a", "[z-a]", true},
        {"q", "[z-a]", false},
        {"x", "[a-]", true},
        {"-", "[a-]", false},
        {"\x7F", "[a-]", true},
        {"\xC3", "[a-]", false},
        {"\xC3", "[\x80-a]", true}, // high bytes sort below ASCII
        {"y", "[^]x]", true},
        {"x", "[^]x]", false},
        {"]", "[^]x]", false},
        {"]", "[]a]", true},
        {"-", "[-a]", true},
        {"d", "[a-c-e]", true},
        {"f", "[a-c-e]", false},
        {"\\", "[\\]", true},
        {"^", "[a^]", true},
        {"b", "[!a]", false},
        {"a", "[a", false},
        {"", "[", false},
        {"[", "[", false},
        {"^", "[^", false},
        {"a", "*[a", false},
        {"", "[a]", false},
        // escapes
        {"*", "\\*", true},
        {"a", "\\*", false},
        {"\\", "\\", true},
        {"a\\", "a\\", true},
        {"?", "\\?", true},
        // case and multi-byte text are plain bytes
        {"A", "a", false},
        {"\xC3\xA9", "??", true},
        {"\xC3\xA9", "?", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(amatch(c.text, c.pattern), c.matches) << "'" << c.text << "' against '" << c.pattern << "'";
    }
}

// The star search, written the plain recursive way, for patterns without sets.
bool recursiveMatch(std::string_view text, std::string_view pattern) {
    // An empty pattern matches only empty text.
    if (pattern.empty()) {
        return text.empty();
    }
    if (pattern[0] == '*') {
        // Tries every split point for the star, including consuming all of the text. This retrying
        // is what turns exponential when many stars meet a long text.
        for (std::size_t skip = 0; skip <= text.size(); ++skip) {
            if (recursiveMatch(text.substr(skip), pattern.substr(1))) {
                return true;
            }
        }
        return false;
    }
    std::size_t width = 1;
    char wanted = pattern[0];
    // A backslash quotes the next byte; a backslash at the very end stands for itself, as amatch
    // also treats it.
    if (pattern[0] == '\\') {
        width = pattern.size() > 1 ? 2 : 1;
        wanted = pattern[width - 1];
    }
    // For an escape, pattern[0] is the backslash, so ? acts as a wildcard only when unescaped.
    const bool byteMatches = !text.empty() && (pattern[0] == '?' || text[0] == wanted);
    return byteMatches && recursiveMatch(text.substr(1), pattern.substr(width));
}

// Breadth-first: words are used shortest first, and each word up to maxLength over the alphabet is
// visited once. The loop indexes because push_back grows the vector while it is read.
void forEachWord(std::string_view alphabet, std::size_t maxLength,
                 const std::function<void(const std::string&)>& use) {
    std::vector<std::string> words{""};
    for (std::size_t i = 0; i < words.size(); ++i) {
        use(words[i]);
        if (words[i].size() < maxLength) {
            for (const char letter : alphabet) {
                words.push_back(words[i] + letter);
            }
        }
    }
}

// The alphabets hold stars, question marks and backslashes but no brackets, since recursiveMatch
// has no sets. That gives 781 patterns against 121 texts.
TEST(ProxyExceptions, StarSearchAgreesWithPlainBacktracking) {
    forEachWord("ab*?\\", 4, [](const std::string& pattern) {
        forEachWord("ab\\", 4, [&](const std::string& text) {
            // A failed ASSERT inside the lambda leaves only that one call, so the remaining words
            // are still compared.
            ASSERT_EQ(amatch(text, pattern), recursiveMatch(text, pattern)) << text << " against " << pattern;
        });
    });
}

TEST(ProxyExceptions, ManyStarsAgainstALongHostStayCheap) {
    // Plain backtracking takes exponential time on this.
    const std::string host(4000, 'a');
    EXPECT_FALSE(amatch(host, "*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b"));
    // The same shape through the exception path: the host has no b, so the pattern fails and the
    // proxy is used.
    EXPECT_TRUE(willUseProxyIfAvailable(host + ".com", false, {"*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b*"}));
}

} // namespace
