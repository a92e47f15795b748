#pragma once

#include "plugin/SystemProxySource.h"

#include <functional>
#include <string_view>

// The system proxy the Linux way, from the environment: http_proxy, https_proxy and no_proxy, each taken
// in lower case first and then in upper case (the first that is set and not empty wins).
//
// A proxy value is "[http://][user:password@]host[:port][/...]"; the port defaults to 80, credentials and
// path are dropped, and any other scheme (socks5://, https://) leaves the protocol off, since the socket can
// only use a plain HTTP proxy. no_proxy is a list separated by commas or blanks, each entry turned into the
// exception forms the matcher knows:
//   "10.0.0.0/8", "10/8"   an IPv4 block, kept as it is
//   "192.168.1.5"          an exact IPv4 address, kept as it is
//   "example.com"          that name and its subdomains: "example.com" and "*.example.com"
//   ".example.com"         its subdomains only: "*.example.com"
//   "*", "*.example.com"   a wildcard pattern, kept as it is
//   "<local>"              no exception entry: sets the exclude-simple-host-names flag
//   "[::1]", "host:8080"   brackets and a port are dropped (the target address carries no port)
// Entries are separated by commas or blanks. Matching stays byte-wise, so names are case-sensitive.
class EnvironmentProxySource : public SystemProxySource {
public:
    // Gives the value of an environment variable, or nothing when it is not set.
    using Lookup = std::function<std::optional<std::string>(const char* name)>;

    explicit EnvironmentProxySource(Lookup lookup = processEnvironment);

    SystemProxySettings copyProxies() const override;

    static std::optional<std::string> processEnvironment(const char* name);

private:
    std::string variable(const char* lowerCaseName, const char* upperCaseName) const;

    Lookup mLookup;
};

// The proxy named by one http_proxy-style value.
ProtocolProxySettings parseProxyVariable(std::string_view value);

// Adds the exception entries and flag that one no_proxy-style value stands for.
void addNoProxyEntries(std::string_view value, SystemProxySettings& settings);
