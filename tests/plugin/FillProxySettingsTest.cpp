/*
 * Checks FillProxySettings against a fake proxy source and a FakeProxySocket. Each case builds
 * SystemProxySettings, and the fill helper runs one call for a protocol and an optional
 * destination address. It then compares the address and port the socket received. The tests cover
 * when a proxy counts as usable, how exceptions and simple host names keep a destination direct,
 * that HTTP and HTTPS read separate entries, and that a missing setter is skipped.
 */
#include "plugin/FillProxySettings.h"
#include "FakeProxySocket.h"

#include <gtest/gtest.h>

namespace {

// Hands back the stored settings on every copyProxies call, so a test fixes exactly what the
// system is said to report.
class FakeProxySource : public SystemProxySource {
public:
    explicit FakeProxySource(SystemProxySettings settings) : mSettings(std::move(settings)) {}
    SystemProxySettings copyProxies() const override { return mSettings; }

private:
    SystemProxySettings mSettings;
};

ProtocolProxySettings proxy(bool enabled, std::optional<std::string> host, std::optional<std::int32_t> port) {
    return {enabled, std::move(host), port};
}

// Fills only the HTTP entry and the two exception fields, and leaves every other field at its
// default.
SystemProxySettings httpProxy(ProtocolProxySettings http, std::vector<std::string> exceptions = {},
                              bool excludeSimple = false) {
    SystemProxySettings settings;
    settings.http = std::move(http);
    settings.exceptions = std::move(exceptions);
    settings.excludeSimpleHostnames = excludeSimple;
    return settings;
}

struct Filled {
    std::optional<std::string> address;
    std::optional<int> port;
    bool operator==(const Filled&) const = default;
};

Filled fill(const SystemProxySettings& settings, ProxyProtocol protocol,
            std::optional<std::string_view> address) {
    FakeProxySocket socket;
    FillProxySettings(FakeProxySource(settings), protocol, socket.socket(), address);
    // Address and port are written together or not at all, so a half-filled socket is reported
    // here on its own.
    EXPECT_TRUE(socket.untouched() || (socket.strings.size() == 1 && socket.integers.size() == 1))
        << "the two proxy properties, both or neither";
    return {socket.address(), socket.port()};
}

// An empty Filled means neither property was set, so the socket is left to connect directly.
const Filled kUnchanged{};

TEST(FillProxySettings, CopiesAnEnabledCompleteProxyOnly) {
    const auto enabled = proxy(true, "proxy.example", 3128);
    const struct {
        const char* name;
        SystemProxySettings settings;
        Filled expected;
    } cases[] = {
        {"enabled", httpProxy(enabled), {"proxy.example", 3128}},
        {"switched off with host and port kept", httpProxy(proxy(false, "proxy.example", 3128)), kUnchanged},
        {"no port", httpProxy(proxy(true, "proxy.example", std::nullopt)), kUnchanged},
        {"no host", httpProxy(proxy(true, std::nullopt, 3128)), kUnchanged},
        {"port 0 taken as it is", httpProxy(proxy(true, "proxy.example", 0)), {"proxy.example", 0}},
        {"empty host taken as it is", httpProxy(proxy(true, "", 8080)), {"", 8080}},
        {"UTF-8 host", httpProxy(proxy(true, "pr\xC3\xB6xy", 80)), {"pr\xC3\xB6xy", 80}},
        {"nothing configured", SystemProxySettings{}, kUnchanged},
    };
    // Every case fills for HTTP with a destination that no exception names, so only the enabled
    // flag, host and port decide. Port 0 and an empty host pass through without checks.
    for (const auto& c : cases) {
        EXPECT_EQ(fill(c.settings, ProxyProtocol::HTTP, "reports.example.com"), c.expected) << c.name;
    }
}

// Exceptions come as CIDR blocks, exact addresses or wildcard patterns. A dotless host counts as
// simple only while excludeSimple is set.
TEST(FillProxySettings, LeavesExceptedAddressesDirect) {
    const auto enabled = proxy(true, "proxy.example", 3128);
    const Filled proxied{"proxy.example", 3128};
    const struct {
        std::vector<std::string> exceptions;
        bool excludeSimple;
        std::optional<std::string_view> address;
        Filled expected;
    } cases[] = {
        {{"10.0.0.0/8"}, false, "10.1.2.3", kUnchanged},
        {{"10.0.0.0/8"}, false, "11.1.2.3", proxied},
        {{"192.168.1.5"}, false, "192.168.1.5", kUnchanged},
        {{"*.example.com"}, false, "reports.example.com", kUnchanged},
        {{"*.example.com"}, false, "reports.example.org", proxied},
        {{}, true, "intranet", kUnchanged},
        {{}, false, "intranet", proxied},
        // without an address nothing is excepted
        {{}, true, std::nullopt, proxied},
        {{"*"}, false, std::nullopt, proxied},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fill(httpProxy(enabled, c.exceptions, c.excludeSimple), ProxyProtocol::HTTP, c.address),
                  c.expected)
            << (c.address ? *c.address : "(no address)");
    }
}

TEST(FillProxySettings, EachProtocolReadsItsOwnProxy) {
    SystemProxySettings settings;
    settings.http = proxy(true, "plain.example", 80);
    settings.https = proxy(true, "secure.example", 443);
    EXPECT_EQ(fill(settings, ProxyProtocol::HTTP, std::nullopt), (Filled{"plain.example", 80}));
    EXPECT_EQ(fill(settings, ProxyProtocol::HTTPS, std::nullopt), (Filled{"secure.example", 443}));

    // HTTP stays enabled, yet an HTTPS fill sets nothing: it never falls back to the other
    // protocol's entry.
    settings.https.enabled = false;
    EXPECT_EQ(fill(settings, ProxyProtocol::HTTPS, "a.b"), kUnchanged);

    // Conversely, an HTTP fill with only HTTPS configured sets nothing.
    settings = SystemProxySettings{};
    settings.https = proxy(true, "secure.example", 443);
    EXPECT_EQ(fill(settings, ProxyProtocol::HTTP, "a.b"), kUnchanged);
}

TEST(FillProxySettings, SkipsSettersTheHostDoesNotOffer) {
    FakeProxySocket socket;
    // A copy of the fake's socket with the string setter cleared. The handle still routes the port
    // into the same fake.
    TavelinSocket portOnly = socket.socket();
    portOnly.setStringProperty = nullptr;
    FillProxySettings(FakeProxySource(httpProxy(proxy(true, "proxy.example", 3128))), ProxyProtocol::HTTP,
                      portOnly, std::nullopt);
    EXPECT_EQ(socket.address(), std::nullopt);
    // The port is still written, so a missing setter drops only its own property rather than
    // stopping the fill.
    EXPECT_EQ(socket.port(), 3128);
}

} // namespace
