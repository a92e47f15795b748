// Input: one flag byte, then lines. The first line is the target address. With flag bit 1 clear, every
// further line is an exception entry; with it set, the rest is read as no_proxy and http_proxy values.
// Flag bit 0 is the exclude-simple-host-names flag.

#include "plugin/EnvironmentProxySource.h"
#include "plugin/ProxyExceptions.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

bool isBlockEntry(const std::string& entry) {
    return split(entry, "/").size() == 2;
}

void checkEntries(const std::string& address, bool excludeSimple, const std::vector<std::string>& entries) {
    const bool useProxy = willUseProxyIfAvailable(address, excludeSimple, entries);
    const bool provisional = !excludeSimple || address.find('.') != std::string::npos;
    require(willUseProxyIfAvailable(address, excludeSimple, {}) == provisional);
    if (!provisional) {
        require(!useProxy);
    }
    for (const auto& entry : entries) {
        if (!isBlockEntry(entry) && amatch(address, entry)) {
            require(!useProxy);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const bool excludeSimple = (data[0] & 1) != 0;
    const bool environment = (data[0] & 2) != 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t lineEnd = text.find('\n');
    const std::string address(text.substr(0, lineEnd));
    const std::string_view rest =
        lineEnd == std::string_view::npos ? std::string_view() : text.substr(lineEnd + 1);

    if (environment) {
        SystemProxySettings settings;
        settings.excludeSimpleHostnames = excludeSimple;
        addNoProxyEntries(rest, settings);
        const ProtocolProxySettings proxy = parseProxyVariable(rest);
        require(!proxy.enabled || (proxy.host && !proxy.host->empty() && proxy.port && *proxy.port >= 0 &&
                                   *proxy.port <= 65535));
        checkEntries(address, settings.excludeSimpleHostnames, settings.exceptions);
    } else {
        const auto entries = split(rest, "\n");
        checkEntries(address, excludeSimple, entries);
        calcIPAddress(address, static_cast<int>(data[0] >> 2) + 1);
    }
    return 0;
}
