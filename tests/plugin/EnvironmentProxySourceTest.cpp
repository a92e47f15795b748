#include "plugin/EnvironmentProxySource.h"
#include "plugin/ProxyExceptions.h"

#include <gtest/gtest.h>

#include <map>

namespace {

EnvironmentProxySource sourceWith(std::map<std::string, std::string> variables) {
    return EnvironmentProxySource([variables](const char* name) -> std::optional<std::string> {
        const auto it = variables.find(name);
        return it == variables.end() ? std::nullopt : std::optional<std::string>(it->second);
    });
}

TEST(EnvironmentProxySource, ReadsProxyValues) {
    const struct {
        const char* value;
        std::optional<std::string> host; // nothing: the protocol stays off
        std::int32_t port;
    } cases[] = {
        {"http://proxy.example:3128", "proxy.example", 3128},
        {"http://proxy.example:3128/", "proxy.example", 3128},
        {"Http://proxy.example:3128", "proxy.example", 3128},
        {"proxy.example:8080", "proxy.example", 8080},
        {"http://proxy.example", "proxy.example", 80},
        {"http://user:p%40ss@proxy.example:3128", "proxy.example", 3128},
        {"http://[::1]:3128", "::1", 3128},
        {"[fe80::2]", "fe80::2", 80},
        {"10.0.0.1:0", "10.0.0.1", 0},
        {"", std::nullopt, 0},
        {"socks5://proxy.example:1080", std::nullopt, 0},
        {"https://proxy.example:443", std::nullopt, 0},
        {"http://proxy.example:65536", std::nullopt, 0},
        {"http://proxy.example:31x8", std::nullopt, 0},
        {"http://:3128", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        const ProtocolProxySettings proxy = parseProxyVariable(c.value);
        EXPECT_EQ(proxy.enabled, c.host.has_value()) << c.value;
        EXPECT_EQ(proxy.host, c.host) << c.value;
        if (c.host) {
            EXPECT_EQ(proxy.port, c.port) << c.value;
        }
    }
}

TEST(EnvironmentProxySource, TakesLowerCaseFirstAndEachProtocolApart) {
    const SystemProxySettings settings = sourceWith({{"http_proxy", "http://lower:1"},
                                                     {"HTTP_PROXY", "http://upper:2"},
                                                     {"https_proxy", ""},
                                                     {"HTTPS_PROXY", "http://secure:3"},
                                                     {"NO_PROXY", "internal.example"}})
                                             .copyProxies();
    EXPECT_EQ(settings.http.host, "lower");
    EXPECT_EQ(settings.https.host, "secure");
    EXPECT_EQ(settings.https.port, 3);
    EXPECT_EQ(settings.exceptions, (std::vector<std::string>{"internal.example", "*.internal.example"}));

    const SystemProxySettings empty = sourceWith({}).copyProxies();
    EXPECT_FALSE(empty.http.enabled);
    EXPECT_FALSE(empty.https.enabled);
    EXPECT_FALSE(empty.excludeSimpleHostnames);
    EXPECT_TRUE(empty.exceptions.empty());
}

TEST(EnvironmentProxySource, NoProxyEntriesExceptWhatTheyName) {
    const struct {
        const char* noProxy;
        const char* address;
        bool useProxy;
    } cases[] = {
        {"example.com", "example.com", false},
        {"example.com", "www.example.com", false},
        {"example.com", "badexample.com", true},
        {".example.com", "www.example.com", false},
        {".example.com", "example.com", true},
        {"*.example.com", "www.example.com", false},
        {"*", "anything.at.all", false},
        {"10.0.0.0/8", "10.20.30.40", false},
        {"10.0.0.0/8", "11.20.30.40", true},
        {"192.168.1.5", "192.168.1.5", false},
        {"192.168.1.5", "192.168.1.55", true},
        {"localhost:8080", "localhost", false},
        {"[::1]", "::1", false},
        {"<local>", "intranet", false},
        {"<local>", "intranet.example", true},
        {"localhost", "intranet", true},
        {" a.example , b.example\tc.example,,", "b.example", false},
        {" a.example , b.example\tc.example,,", "c.example", false},
        {"fe80::/10", "fe80::1", true}, // blocks are IPv4 only
    };
    for (const auto& c : cases) {
        const SystemProxySettings settings = sourceWith({{"no_proxy", c.noProxy}}).copyProxies();
        EXPECT_EQ(willUseProxyIfAvailable(c.address, settings.excludeSimpleHostnames, settings.exceptions),
                  c.useProxy)
            << "no_proxy '" << c.noProxy << "', address " << c.address;
    }
}

} // namespace
