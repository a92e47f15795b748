#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Decides whether the system proxy applies to one target address. Texts are UTF-8 bytes compared byte by
// byte, so matching is case-sensitive. Pure functions: no state, safe on any thread.

// True when the proxy is to be used for `address`, false when a simple host name is excluded or an entry of
// `exceptions` excepts it. An entry with exactly one "/" is an IPv4 block ("10.0.0.0/8", "10/8"); any other
// entry is tried as an exact IPv4 address and then as a wildcard pattern (see amatch).
bool willUseProxyIfAvailable(std::string address, bool excludeSimpleHostnames,
                             const std::vector<std::string>& exceptions);

// The dotted IPv4 `text` as a number (first piece in the top byte), keeping only the top `bits` bits
// (1 to 32). Missing trailing pieces count as 0. 0 means "not an address".
std::uint32_t calcIPAddress(std::string_view text, int bits);

// Pieces of `text` between bytes of `delimiters`; empty pieces are kept, an empty text gives none.
std::vector<std::string> split(std::string_view text, std::string_view delimiters);

// The decimal value of a text made only of ASCII digits, or -1 (also when it exceeds 32 bits).
std::int32_t stringToPositiveInt(std::string_view text);

// True when the whole `text` matches the whole `pattern`: "?" any byte, "*" any run, "[...]" / "[^...]" a
// byte set with ranges, "\" takes the next byte literally.
bool amatch(std::string_view text, std::string_view pattern);
