/*
 * Reads the proxy of one protocol from a SystemProxySource and writes its host and port onto a
 * host socket through the socket's setters. GetProxyValues picks and copies the protocol's
 * settings; FillProxySettings then tests a given address against the exceptions and leaves the
 * socket untouched when the proxy is off, incomplete or excepted.
 */
#include "plugin/FillProxySettings.h"

#include "plugin/ProxyExceptions.h"

bool GetProxyValues(const SystemProxySettings& settings, ProxyProtocol protocol, ProxyValues& values) {
    // Any protocol other than HTTP reads the HTTPS settings.
    const ProtocolProxySettings& proxy = protocol == ProxyProtocol::HTTP ? settings.http : settings.https;
    if (!proxy.enabled || !proxy.host || !proxy.port) {
        return false;
    }
    // An empty host or port 0 is passed on as the system holds it.
    values.host = *proxy.host;
    values.port = *proxy.port;
    values.excludeSimpleHostnames = settings.excludeSimpleHostnames;
    values.exceptions = settings.exceptions;
    return true;
}

void FillProxySettings(const SystemProxySource& source, ProxyProtocol protocol, const TavelinSocket& socket,
                       std::optional<std::string_view> address) {
    ProxyValues values;
    // copyProxies runs on every call, so each fill sees the current settings.
    if (!GetProxyValues(source.copyProxies(), protocol, values)) {
        return;
    }
    if (address &&
        !willUseProxyIfAvailable(std::string(*address), values.excludeSimpleHostnames, values.exceptions)) {
        return;
    }
    // Each setter is checked on its own, so a socket may take the address without the port or the
    // reverse.
    if (socket.setStringProperty) {
        socket.setStringProperty(socket.handle, TAVELIN_PROXY_ADDRESS_PROPERTY, values.host.data(),
                                 values.host.size());
    }
    if (socket.setIntegerProperty) {
        socket.setIntegerProperty(socket.handle, TAVELIN_PROXY_PORT_PROPERTY, values.port);
    }
}
