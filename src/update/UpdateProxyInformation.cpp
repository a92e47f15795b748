/*
 * Reads each protocol's proxy from the environment, lower-case name before upper-case. It parses
 * the value by stripping a scheme, any path and any user information, then splits host and port at
 * the last colon. A failed parse leaves that protocol disabled, with its address and port
 * untouched.
 */
#include "update/UpdateProxyInformation.h"

#include <algorithm>

namespace {

constexpr int32_t kHighestPort = 65535;

// An empty value, set or not, falls through to the upper-case name: "http_proxy=" with HTTP_PROXY
// set uses HTTP_PROXY.
QByteArray variable(const UpdateProxyInformation::Environment& environment, const char* lowerCase,
                    const char* upperCase) {
    const QByteArray value = environment(lowerCase);
    return value.isEmpty() ? environment(upperCase) : value;
}

bool isAscii(const QByteArray& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A port text of digits only, up to the highest port; -1 otherwise.
int32_t portNumber(const QByteArray& text) {
    // Five digits at most keeps toInt from overflowing: "080" gives 80, "70000" gives -1, "000080"
    // gives -1.
    if (text.isEmpty() || text.size() > 5 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return -1;
    }
    const int32_t port = text.toInt();
    return port <= kHighestPort ? port : -1;
}

} // namespace

UpdateProxyInformation::UpdateProxyInformation(const Environment& environment) {
    httpProxyEnabled = ConstructLinuxHelper(variable(environment, "http_proxy", "HTTP_PROXY"),
                                            httpProxyAddress, httpProxyPort);
    httpsProxyEnabled = ConstructLinuxHelper(variable(environment, "https_proxy", "HTTPS_PROXY"),
                                             httpsProxyAddress, httpsProxyPort);
    ftpProxyEnabled =
        ConstructLinuxHelper(variable(environment, "ftp_proxy", "FTP_PROXY"), ftpProxyAddress, ftpProxyPort);
}

QByteArray UpdateProxyInformation::processEnvironment(const char* name) {
    return qgetenv(name);
}

bool UpdateProxyInformation::ConstructLinuxHelper(const QByteArray& value, QString& address, int32_t& port) {
    QByteArray authority = value.trimmed();
    if (const qsizetype scheme = authority.indexOf("://"); scheme >= 0) {
        // The socket speaks plain HTTP to its proxy: a SOCKS or HTTPS proxy cannot serve it.
        if (authority.left(scheme).toLower() != "http") {
            return false;
        }
        authority.remove(0, scheme + 3);
    }
    if (const qsizetype path = authority.indexOf('/'); path >= 0) {
        authority.truncate(path);
    }
    // The last @ is taken, so a password holding @ is removed whole: "u:p@ss@h:8080" leaves
    // "h:8080".
    if (const qsizetype at = authority.lastIndexOf('@'); at >= 0) {
        authority.remove(0, at + 1);
    }
    // The port follows the last colon, after the closing bracket of an IPv6 address.
    const qsizetype colon = authority.lastIndexOf(':');
    // A bracketed IPv6 address without a port, "[::1]", has its last colon before the bracket and
    // is refused; "[::1]:8080" passes.
    if (colon < 0 || colon < authority.lastIndexOf(']')) {
        return false;
    }
    QByteArray host = authority.left(colon);
    // Only a bracketed host loses its brackets, so the stored address for "[::1]:8080" is "::1".
    if (host.startsWith('[') && host.endsWith(']')) {
        host = host.mid(1, host.size() - 2);
    }
    const int32_t number = portNumber(authority.mid(colon + 1));
    if (host.isEmpty() || !isAscii(host) || number < 0) {
        return false;
    }
    address = QString::fromLatin1(host);
    port = number;
    return true;
}
