// The exported side of libTavelin.so: the entry point and the five methods it registers.

#include "plugin/EnvironmentProxySource.h"
#include "plugin/FillProxySettings.h"
#include "plugin/TavelinAbi.h"

namespace {

// Flag words the registration carries; the host keeps them as data.
constexpr std::uint32_t kFunctionFlags = 4;
constexpr std::uint32_t kExtensionMethodFlags = 36;

// Static storage: the same text for every call and the life of the process, never freed by anyone.
constexpr char kVersionText[] = "1.2.1";

// The settings are read afresh on every call, so a change of the user's proxy applies to the next one.
// Nothing may unwind into the host through the C interface: a failure (out of memory) leaves the socket as
// it is, as an unset proxy does.
void fill(ProxyProtocol protocol, const TavelinSocket* socket,
          std::optional<std::string_view> address) noexcept {
    if (socket == nullptr) {
        return;
    }
    try {
        FillProxySettings(EnvironmentProxySource(), protocol, *socket, address);
    } catch (...) {
    }
}

std::optional<std::string_view> addressText(const char* address, size_t length) {
    if (address == nullptr) {
        return std::nullopt;
    }
    return std::string_view(address, length);
}

} // namespace

extern "C" {

static const char* CorvaneWebProxyVersion(void) {
    return kVersionText;
}

static void FillHTTPProxySettings(const TavelinSocket* socket) {
    fill(ProxyProtocol::HTTP, socket, std::nullopt);
}

static void FillHTTPProxySettingsForAddress(const TavelinSocket* socket, const char* address, size_t length) {
    fill(ProxyProtocol::HTTP, socket, addressText(address, length));
}

static void FillHTTPSProxySettings(const TavelinSocket* socket) {
    fill(ProxyProtocol::HTTPS, socket, std::nullopt);
}

static void FillHTTPSProxySettingsForAddress(const TavelinSocket* socket, const char* address,
                                             size_t length) {
    fill(ProxyProtocol::HTTPS, socket, addressText(address, length));
}

__attribute__((visibility("default"))) void PluginEntry(const TavelinHost* host) {
    if (host == nullptr || host->registerMethod == nullptr) {
        return;
    }
    // Static, like the declaration texts: a host may keep the records for as long as the library is loaded.
    static const TavelinMethodRecord records[] = {
        {reinterpret_cast<TavelinMethodEntry>(&CorvaneWebProxyVersion), nullptr, TAVELIN_VERSION_DECLARATION,
         kFunctionFlags},
        {reinterpret_cast<TavelinMethodEntry>(&FillHTTPProxySettings), nullptr, TAVELIN_FILL_HTTP_DECLARATION,
         kExtensionMethodFlags},
        {reinterpret_cast<TavelinMethodEntry>(&FillHTTPProxySettingsForAddress), nullptr,
         TAVELIN_FILL_HTTP_ADDRESS_DECLARATION, kExtensionMethodFlags},
        {reinterpret_cast<TavelinMethodEntry>(&FillHTTPSProxySettings), nullptr,
         TAVELIN_FILL_HTTPS_DECLARATION, kExtensionMethodFlags},
        {reinterpret_cast<TavelinMethodEntry>(&FillHTTPSProxySettingsForAddress), nullptr,
         TAVELIN_FILL_HTTPS_ADDRESS_DECLARATION, kExtensionMethodFlags},
    };
    for (const TavelinMethodRecord& record : records) {
        host->registerMethod(host->context, &record);
    }
}

__attribute__((visibility("default"))) void TavelinPluginMain(const TavelinHost* host) {
    if (host == nullptr) {
        return;
    }
    if (host->registerPluginVersion != nullptr) {
        host->registerPluginVersion(host->context, TAVELIN_PLUGIN_VERSION);
    }
    PluginEntry(host);
}

} // extern "C"
