#include "update/UpdateProxyInformation.h"

#include "support/GTestPrinters.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

UpdateProxyInformation read(const std::map<std::string, QByteArray>& environment) {
    return UpdateProxyInformation([&](const char* name) {
        const auto found = environment.find(name);
        return found == environment.end() ? QByteArray() : found->second;
    });
}

TEST(UpdateProxyInformationTest, ReadsEachProtocolWithTheUpdatesOwnRules) {
    struct Case {
        const char* name;
        QByteArray value;
        bool enabled;
        QString address;
        int32_t port;
    };
    const Case cases[] = {
        {"not set", "", false, "", 0},
        {"host and port", "http://proxy.example.net:3128/", true, "proxy.example.net", 3128},
        {"without scheme", "10.0.0.1:8080", true, "10.0.0.1", 8080},
        {"credentials dropped", "http://user:secret@proxy:8080", true, "proxy", 8080},
        {"no port", "http://proxy.example.net", false, "", 0},
        {"empty port", "http://proxy.example.net:", false, "", 0},
        {"port not a number", "http://proxy:http", false, "", 0},
        {"port too high", "http://proxy:65536", false, "", 0},
        {"port 0 taken", "http://proxy:0", true, "proxy", 0},
        {"host outside ASCII", "http://pr\xc3\xb6xy.example:3128", false, "", 0},
        {"no host", "http://:3128", false, "", 0},
        {"another scheme", "socks5://proxy:1080", false, "", 0},
        {"IPv6 address", "http://[::1]:3128", true, "::1", 3128},
        {"IPv6 without port", "http://[::1]", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UpdateProxyInformation http = read({{"http_proxy", c.value}});
        EXPECT_EQ(http.httpProxyEnabled, c.enabled);
        EXPECT_EQ(http.httpProxyAddress, c.address);
        EXPECT_EQ(http.httpProxyPort, c.port);
        const UpdateProxyInformation ftp = read({{"ftp_proxy", c.value}});
        EXPECT_EQ(ftp.ftpProxyEnabled, c.enabled);
        EXPECT_EQ(ftp.ftpProxyAddress, c.address);
        EXPECT_FALSE(ftp.httpProxyEnabled);
    }
}

TEST(UpdateProxyInformationTest, ProtocolsAreReadApartAndLowerCaseComesFirst) {
    const UpdateProxyInformation onlyHttps = read({{"https_proxy", "http://secure:443"}});
    EXPECT_TRUE(onlyHttps.httpsProxyEnabled);
    EXPECT_EQ(onlyHttps.httpsProxyAddress, "secure");
    EXPECT_EQ(onlyHttps.httpsProxyPort, 443);
    EXPECT_FALSE(onlyHttps.httpProxyEnabled);
    EXPECT_EQ(onlyHttps.httpProxyAddress, "");
    EXPECT_FALSE(onlyHttps.ftpProxyEnabled);

    const UpdateProxyInformation both = read({{"http_proxy", "lower:1"}, {"HTTP_PROXY", "upper:2"}});
    EXPECT_EQ(both.httpProxyAddress, "lower");
    const UpdateProxyInformation upper = read({{"HTTP_PROXY", "upper:2"}, {"FTP_PROXY", "ftp.example:21"}});
    EXPECT_EQ(upper.httpProxyAddress, "upper");
    EXPECT_EQ(upper.ftpProxyAddress, "ftp.example");
    EXPECT_EQ(upper.ftpProxyPort, 21);
}

} // namespace
