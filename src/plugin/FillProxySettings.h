#pragma once

#include "plugin/SystemProxySource.h"
#include "plugin/TavelinAbi.h"

#include <optional>
#include <string_view>

// The values one reading of the settings gives for a protocol.
struct ProxyValues {
    std::string host;
    std::int32_t port = 0;
    bool excludeSimpleHostnames = false;
    std::vector<std::string> exceptions;
};

// True, with `values` filled, when `protocol` is enabled with both a host and a port.
bool GetProxyValues(const SystemProxySettings& settings, ProxyProtocol protocol, ProxyValues& values);

// Sets the socket's "HTTPProxyAddress" and "HTTPProxyPort" to the system proxy of `protocol`, unless that
// proxy is off or incomplete or `address` is excepted. Without an address no exception test is made.
void FillProxySettings(const SystemProxySource& source, ProxyProtocol protocol, const TavelinSocket& socket,
                       std::optional<std::string_view> address);
