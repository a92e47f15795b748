#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class ProxyProtocol { HTTP, HTTPS };

// One protocol's proxy as the system keeps it. A host or port the system does not hold is missing.
struct ProtocolProxySettings {
    bool enabled = false;
    std::optional<std::string> host; // UTF-8
    std::optional<std::int32_t> port;
};

// The system proxy settings that decide whether, and through what, a socket connects.
struct SystemProxySettings {
    ProtocolProxySettings http;
    ProtocolProxySettings https;
    bool excludeSimpleHostnames = false; // names without a dot go direct
    std::vector<std::string> exceptions; // blocks, exact addresses and patterns, in the system's order
};

// Where the settings come from; read afresh on every use so a change takes effect at once.
class SystemProxySource {
public:
    virtual ~SystemProxySource() = default;
    virtual SystemProxySettings copyProxies() const = 0;
};
