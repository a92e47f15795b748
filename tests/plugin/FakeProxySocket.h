/*
 * Test double for the plug-in's C socket interface. The TavelinSocket it hands out carries this
 * object as its handle, plus two static setters that store each property by name in the public
 * maps. Tests then read back what a fill call set, and untouched() reports that neither setter
 * ran.
 */
#pragma once

#include "plugin/TavelinAbi.h"

#include <map>
#include <optional>
#include <string>

// A socket that records the proxy properties the plug-in sets on it.
class FakeProxySocket {
public:
    // The handle is this object, so the socket returned by socket() is only usable while this fake
    // lives.
    FakeProxySocket() : mSocket{this, &setString, &setInteger} {}

    const TavelinSocket& socket() const { return mSocket; }
    bool untouched() const { return strings.empty() && integers.empty(); }

    std::optional<std::string> address() const { return find(strings, TAVELIN_PROXY_ADDRESS_PROPERTY); }
    std::optional<int> port() const { return find(integers, TAVELIN_PROXY_PORT_PROPERTY); }

    std::map<std::string, std::string> strings;
    std::map<std::string, int> integers;

private:
    template <typename Value>
    static std::optional<Value> find(const std::map<std::string, Value>& properties, const char* name) {
        const auto it = properties.find(name);
        return it == properties.end() ? std::nullopt : std::optional<Value>(it->second);
    }
    static void setString(void* handle, const char* name, const char* value, size_t length) {
        static_cast<FakeProxySocket*>(handle)->strings[name] = std::string(value, length);
    }
    static void setInteger(void* handle, const char* name, int32_t value) {
        static_cast<FakeProxySocket*>(handle)->integers[name] = value;
    }

    TavelinSocket mSocket;
};
