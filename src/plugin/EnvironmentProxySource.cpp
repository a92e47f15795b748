/*
 * Builds the system proxy settings from environment variables, read through an injected lookup
 * that defaults to getenv. copyProxies takes each variable pair through variable(), passes the
 * proxy values to parseProxyVariable and the no_proxy list to addNoProxyEntries. Parsing strips
 * the scheme, credentials and path, then splitHostAndPort separates host from port; a value that
 * cannot be used leaves that protocol disabled. Nothing is cached, so each call reads the
 * environment again.
 */
#include "plugin/EnvironmentProxySource.h"

#include "plugin/ProxyExceptions.h"

#include <cctype>
#include <cstdlib>

namespace {

constexpr std::int32_t kDefaultProxyPort = 80;
constexpr std::int32_t kHighestPort = 65535;

bool startsWith(std::string_view text, std::string_view prefix) {
    // substr clamps to the text, so a prefix longer than the text simply fails to compare equal.
    return text.substr(0, prefix.size()) == prefix;
}

// Strips "scheme://"; false when the scheme is not one a plain HTTP proxy speaks.
bool removeHttpScheme(std::string_view& value) {
    // A value without "://" has no scheme and is taken as plain HTTP.
    const std::size_t schemeEnd = value.find("://");
    if (schemeEnd == std::string_view::npos) {
        return true;
    }
    std::string scheme(value.substr(0, schemeEnd));
    value.remove_prefix(schemeEnd + 3);
    for (char& byte : scheme) {
        byte = static_cast<char>(std::tolower(static_cast<unsigned char>(byte)));
    }
    return scheme == "http";
}

// Splits "host[:port]" or "[v6 address][:port]"; the port text is empty when none is given.
void splitHostAndPort(std::string_view authority, std::string_view& host, std::string_view& port) {
    std::size_t hostEnd = authority.size();
    std::size_t portStart = authority.size();
    // For "[::1]:8080" the "]" is at 4, so the host is "::1" and the port "8080"; a missing "]"
    // makes everything after "[" the host.
    if (startsWith(authority, "[")) {
        const std::size_t close = authority.find(']');
        hostEnd = close == std::string_view::npos ? authority.size() : close;
        host = authority.substr(1, hostEnd - 1);
        portStart =
            hostEnd + 1 < authority.size() && authority[hostEnd + 1] == ':' ? hostEnd + 2 : authority.size();
    } else {
        const std::size_t colon = authority.rfind(':');
        // A bare IPv6 address holds several colons and no port.
        if (colon != std::string_view::npos && authority.find(':') == colon) {
            hostEnd = colon;
            portStart = colon + 1;
        }
        host = authority.substr(0, hostEnd);
    }
    // A trailing colon, as in "host:", leaves the port empty, so the default applies.
    port = portStart < authority.size() ? authority.substr(portStart) : std::string_view();
}

void addNoProxyEntry(std::string_view entry, SystemProxySettings& settings) {
    if (entry == "<local>") {
        settings.excludeSimpleHostnames = true;
        return;
    }
    // Entries with "/" are blocks, kept whole without splitting off a port.
    if (entry.find('/') != std::string_view::npos) {
        settings.exceptions.emplace_back(entry);
        return;
    }
    std::string_view host;
    std::string_view port;
    splitHostAndPort(entry, host, port);
    if (host.empty()) {
        return;
    }
    // A full dotted IPv4 address or a pattern containing "*" is kept as it is.
    if (calcIPAddress(host, 32) != 0 || host.find('*') != std::string_view::npos) {
        settings.exceptions.emplace_back(host);
    } else if (startsWith(host, ".")) {
        settings.exceptions.push_back("*" + std::string(host));
    } else {
        settings.exceptions.emplace_back(host);
        settings.exceptions.push_back("*." + std::string(host));
    }
}

} // namespace

EnvironmentProxySource::EnvironmentProxySource(Lookup lookup) : mLookup(std::move(lookup)) {}

SystemProxySettings EnvironmentProxySource::copyProxies() const {
    SystemProxySettings settings;
    settings.http = parseProxyVariable(variable("http_proxy", "HTTP_PROXY"));
    settings.https = parseProxyVariable(variable("https_proxy", "HTTPS_PROXY"));
    addNoProxyEntries(variable("no_proxy", "NO_PROXY"), settings);
    return settings;
}

std::optional<std::string> EnvironmentProxySource::processEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) {
        return std::nullopt;
    }
    return std::string(value);
}

std::string EnvironmentProxySource::variable(const char* lowerCaseName, const char* upperCaseName) const {
    for (const char* name : {lowerCaseName, upperCaseName}) {
        // A variable set to empty text counts as unset, e.g. http_proxy="" with
        // HTTP_PROXY="p:3128" gives "p:3128".
        if (auto value = mLookup(name); value && !value->empty()) {
            return *value;
        }
    }
    // Empty text parses to a disabled proxy and adds no exceptions.
    return {};
}

ProtocolProxySettings parseProxyVariable(std::string_view value) {
    ProtocolProxySettings proxy;
    if (!removeHttpScheme(value)) {
        return proxy;
    }
    std::string_view authority = value.substr(0, value.find('/'));
    // The last "@" is taken, so "user:p@ss@host:3128" leaves "host:3128".
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        authority.remove_prefix(at + 1);
    }
    std::string_view host;
    std::string_view portText;
    splitHostAndPort(authority, host, portText);
    // "proxy" gives port 80, "proxy:3128" gives 3128; "proxy:abc" yields -1 and "proxy:99999"
    // exceeds 65535, and both leave the proxy disabled.
    const std::int32_t port = portText.empty() ? kDefaultProxyPort : stringToPositiveInt(portText);
    if (host.empty() || port < 0 || port > kHighestPort) {
        return proxy;
    }
    proxy.enabled = true;
    proxy.host = std::string(host);
    proxy.port = port;
    return proxy;
}

void addNoProxyEntries(std::string_view value, SystemProxySettings& settings) {
    // Doubled separators such as ", " produce empty pieces, which are skipped.
    for (const auto& entry : split(value, ", \t\r\n")) {
        if (!entry.empty()) {
            addNoProxyEntry(entry, settings);
        }
    }
}
