#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

// A snapshot of the system's HTTP, HTTPS and FTP proxies, taken when the object is made; the update requests
// make one per request, so a changed setting counts from the next request on.
//
// Linux keeps them in the environment: http_proxy, https_proxy and ftp_proxy, each in lower case first and
// then in upper case (the first that is set and not empty counts). A value is "[http://][user:password@]host:
// port[/...]". A protocol is enabled only with a host in ASCII and a port (0 to 65535, 0 taken as it is):
// without a port, with another scheme than http:, or with a host outside ASCII it stays off with an empty
// address and port 0. Exception lists (no_proxy) are not read: the update requests ignore them.
class UpdateProxyInformation {
public:
    // The value of an environment variable; empty when it is not set.
    using Environment = std::function<QByteArray(const char* name)>;

    explicit UpdateProxyInformation(const Environment& environment = &processEnvironment);

    QString ftpProxyAddress;
    bool ftpProxyEnabled = false;
    int32_t ftpProxyPort = 0;
    QString httpProxyAddress;
    bool httpProxyEnabled = false;
    int32_t httpProxyPort = 0;
    QString httpsProxyAddress;
    bool httpsProxyEnabled = false;
    int32_t httpsProxyPort = 0;

private:
    static QByteArray processEnvironment(const char* name);
    // True when value names a usable proxy; only then are address and port written.
    static bool ConstructLinuxHelper(const QByteArray& value, QString& address, int32_t& port);
};
