/*
 * Exercises the built plug-in library and the PluginLoader that binds it. One part loads the
 * library from the test executable's folder and drives its C entry points through a TavelinHost
 * that collects the registered method records. It then calls each fill entry on a FakeProxySocket,
 * with proxy settings supplied through http_proxy, https_proxy and no_proxy. Another part uses
 * PluginLoader itself, which sets the proxy as dynamic properties on a QObject. It also checks
 * that a missing or unloadable library leaves sockets without properties.
 */
#include "platform/PluginLoader.h"
#include "FakeProxySocket.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace {

// Sets an environment variable for the length of one test.
class ScopedVariable {
public:
    // Saves whether the variable existed, and its old value, before overwriting it, so the
    // destructor can restore or remove it. Two instances on one variable unwind correctly because
    // locals are destroyed in reverse order.
    ScopedVariable(const char* name, const char* value)
        : mName(name), mOld(qgetenv(name)), mWasSet(qEnvironmentVariableIsSet(name)) {
        qputenv(name, value);
    }
    ~ScopedVariable() {
        if (mWasSet) {
            qputenv(mName, mOld);
        } else {
            qunsetenv(mName);
        }
    }

private:
    // Only the pointer is kept, so the name string must outlive this object; the string literals
    // used here do.
    const char* mName;
    QByteArray mOld;
    bool mWasSet;
};

struct Registration {
    int32_t version = 0;
    std::vector<TavelinMethodRecord> records;
};

// Resolves the entry point by name and hands it a host whose two callbacks write into a local
// Registration through the context pointer. A failed resolve records a test failure and returns
// version 0 with no records.
Registration registerFromBuiltLibrary(QLibrary& library, const char* entryName = TAVELIN_ENTRY_POINT_NAME) {
    Registration registration;
    const auto entryPoint = reinterpret_cast<TavelinEntryPoint>(library.resolve(entryName));
    if (entryPoint == nullptr) {
        ADD_FAILURE() << library.errorString().toStdString();
        return registration;
    }
    const TavelinHost host{
        &registration,
        [](void* context, int32_t version) { static_cast<Registration*>(context)->version = version; },
        [](void* context, const TavelinMethodRecord* record) {
            // Records are kept in registration order, which the tests compare by index.
            static_cast<Registration*>(context)->records.push_back(*record);
        }};
    entryPoint(&host);
    return registration;
}

QString testFolder() {
    // On Linux, /proc/self/exe resolves to the running test binary, so this is the folder the
    // built library is expected to sit in.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

TEST(PluginLoader, BuiltLibraryRegistersItsMethods) {
    QLibrary library(testFolder() + "/" + PluginLoader::kLibraryFileName);
    const Registration registration = registerFromBuiltLibrary(library);
    EXPECT_EQ(registration.version, TAVELIN_PLUGIN_VERSION);
    // The declarations in the order the library registers them: flags 4 for the version method and
    // 36 for each fill form.
    const std::vector<std::pair<std::string, uint32_t>> expected = {
        {TAVELIN_VERSION_DECLARATION, 4},
        {TAVELIN_FILL_HTTP_DECLARATION, 36},
        {TAVELIN_FILL_HTTP_ADDRESS_DECLARATION, 36},
        {TAVELIN_FILL_HTTPS_DECLARATION, 36},
        {TAVELIN_FILL_HTTPS_ADDRESS_DECLARATION, 36},
    };
    // ASSERT ends the test before the indexed loop could read past a short records vector.
    ASSERT_EQ(registration.records.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const TavelinMethodRecord& record = registration.records[i];
        EXPECT_EQ(record.declaration, expected[i].first);
        EXPECT_EQ(record.flags, expected[i].second) << record.declaration;
        EXPECT_NE(record.entry, nullptr) << record.declaration;
        EXPECT_EQ(record.secondEntry, nullptr) << record.declaration;
    }

    // The library's second export registers the same records, without the version.
    const Registration fromPluginEntry = registerFromBuiltLibrary(library, TAVELIN_PLUGIN_ENTRY_NAME);
    // The version stays at its Registration default of 0 because this entry never calls the
    // version callback.
    EXPECT_EQ(fromPluginEntry.version, 0);
    ASSERT_EQ(fromPluginEntry.records.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(fromPluginEntry.records[i].declaration, registration.records[i].declaration);
        EXPECT_EQ(fromPluginEntry.records[i].entry, registration.records[i].entry);
    }

    // Record 0 is the version method, by the order checked above. Calling it twice returns the
    // same pointer, not a fresh string.
    const auto version = reinterpret_cast<TavelinVersionMethod>(registration.records[0].entry);
    const char* first = version();
    EXPECT_STREQ(first, "1.2.1");
    EXPECT_EQ(version(), first);
}

// Linear search by declaration text. An unknown declaration fails the test and yields null, which
// the caller's ASSERT_NE then stops on.
TavelinMethodEntry entryFor(const Registration& registration, std::string_view declaration) {
    for (const TavelinMethodRecord& record : registration.records) {
        if (record.declaration == declaration) {
            return record.entry;
        }
    }
    ADD_FAILURE() << "not registered: " << declaration;
    return nullptr;
}

TEST(PluginLoader, EachBuiltFormFillsFromItsProtocol) {
    QLibrary library(testFolder() + "/" + PluginLoader::kLibraryFileName);
    const Registration registration = registerFromBuiltLibrary(library);
    // The proxy settings come from the environment here, and no_proxy names the one host that must
    // bypass both protocols.
    const ScopedVariable http("http_proxy", "http://plain.example:3128");
    const ScopedVariable https("https_proxy", "http://secure.example:8443");
    const ScopedVariable noProxy("no_proxy", "internal.example");
    const std::optional<std::string> plain = "plain.example";
    const std::optional<std::string> secure = "secure.example";

    const struct {
        const char* declaration;
        bool takesAddress;
        const char* address; // null: the address string is missing, as in the form without one
        std::optional<std::string> proxyHost;
        std::optional<int> proxyPort;
    } cases[] = {
        {TAVELIN_FILL_HTTP_DECLARATION, false, nullptr, plain, 3128},
        {TAVELIN_FILL_HTTP_ADDRESS_DECLARATION, true, "reports.example.com", plain, 3128},
        {TAVELIN_FILL_HTTP_ADDRESS_DECLARATION, true, "internal.example", std::nullopt, std::nullopt},
        {TAVELIN_FILL_HTTP_ADDRESS_DECLARATION, true, nullptr, plain, 3128},
        {TAVELIN_FILL_HTTPS_DECLARATION, false, nullptr, secure, 8443},
        {TAVELIN_FILL_HTTPS_ADDRESS_DECLARATION, true, "reports.example.com", secure, 8443},
        {TAVELIN_FILL_HTTPS_ADDRESS_DECLARATION, true, "internal.example", std::nullopt, std::nullopt},
        {TAVELIN_FILL_HTTPS_ADDRESS_DECLARATION, true, nullptr, secure, 8443},
    };
    for (const auto& c : cases) {
        const TavelinMethodEntry entry = entryFor(registration, c.declaration);
        ASSERT_NE(entry, nullptr);
        FakeProxySocket socket;
        if (c.takesAddress) {
            // A null address is passed with length 0. Such cases expect the proxy, as if no
            // address were given at all.
            const std::size_t length = c.address == nullptr ? 0 : std::strlen(c.address);
            reinterpret_cast<TavelinFillAddressMethod>(entry)(&socket.socket(), c.address, length);
        } else {
            reinterpret_cast<TavelinFillMethod>(entry)(&socket.socket());
        }
        EXPECT_EQ(socket.address(), c.proxyHost) << c.declaration << " " << (c.address ? c.address : "");
        EXPECT_EQ(socket.port(), c.proxyPort) << c.declaration << " " << (c.address ? c.address : "");
    }

    // Nothing unwinds back into the host through the C interface, not even the host's own failure.
    FakeProxySocket host;
    TavelinSocket failing = host.socket();
    // A capture-less lambda converts to the plain function pointer the field holds. Throwing from
    // it shows whether the fill entry stops the exception at the C boundary.
    failing.setStringProperty = [](void*, const char*, const char*, size_t) {
        throw std::runtime_error("host");
    };
    EXPECT_NO_THROW(
        reinterpret_cast<TavelinFillMethod>(entryFor(registration, TAVELIN_FILL_HTTP_DECLARATION))(&failing));
}

TEST(PluginLoader, BindsFillProxySettingsBesideTheExecutable) {
    int argc = 1;
    char name[] = "test_plugin";
    char* argv[] = {name, nullptr};
    // argc and argv are locals that outlive application, since QCoreApplication keeps referring to
    // them.
    QCoreApplication application(argc, argv);
    const ScopedVariable http("http_proxy", "http://proxy.example:3128");
    const ScopedVariable noProxy("no_proxy", "localhost,.internal.example");

    // The shared loader must have bound the library; on failure, its error string is printed.
    PluginLoader& loader = PluginLoader::instance();
    ASSERT_TRUE(loader.isBound()) << loader.errorString().toStdString();
    EXPECT_TRUE(loader.errorString().isEmpty());

    QObject reportSocket;
    loader.FillProxySettings(reportSocket, QStringLiteral("reports.example.com"));
    EXPECT_EQ(reportSocket.property(TAVELIN_PROXY_ADDRESS_PROPERTY),
              QVariant(QStringLiteral("proxy.example")));
    EXPECT_EQ(reportSocket.property(TAVELIN_PROXY_PORT_PROPERTY), QVariant(3128));

    // The settings are read again on every call.
    const ScopedVariable changed("http_proxy", "http://other.example:8080");
    QObject nextSocket;
    loader.FillProxySettings(nextSocket, QStringLiteral("reports.example.com"));
    EXPECT_EQ(nextSocket.property(TAVELIN_PROXY_ADDRESS_PROPERTY), QVariant(QStringLiteral("other.example")));
    EXPECT_EQ(nextSocket.property(TAVELIN_PROXY_PORT_PROPERTY), QVariant(8080));

    QObject internalSocket;
    // This host matches the .internal.example entry, so no property is set at all, rather than
    // being set to an empty value.
    loader.FillProxySettings(internalSocket, QStringLiteral("reports.internal.example"));
    EXPECT_FALSE(internalSocket.property(TAVELIN_PROXY_ADDRESS_PROPERTY).isValid());
    EXPECT_FALSE(internalSocket.property(TAVELIN_PROXY_PORT_PROPERTY).isValid());
}

TEST(PluginLoader, WithoutThePluginSocketsGetNoProxy) {
    const ScopedVariable http("http_proxy", "http://proxy.example:3128");
    // Three failing setups: a folder with no library, a file with the library's name that is not a
    // shared library, and an empty folder path.
    const QTemporaryDir emptyFolder;
    const QTemporaryDir brokenFolder;
    QFile notALibrary(brokenFolder.filePath(PluginLoader::kLibraryFileName));
    ASSERT_TRUE(notALibrary.open(QIODevice::WriteOnly));
    notALibrary.write("not a shared library");
    notALibrary.close();

    for (const QString& folder : {emptyFolder.path(), brokenFolder.path(), QString()}) {
        const PluginLoader loader(folder);
        EXPECT_FALSE(loader.isBound());
        EXPECT_FALSE(loader.errorString().isEmpty());
        QObject socket;
        loader.FillProxySettings(socket, QStringLiteral("reports.example.com"));
        // A loader that failed to bind still accepts the call and leaves the QObject without any
        // dynamic property.
        EXPECT_TRUE(socket.dynamicPropertyNames().isEmpty());
    }
}

} // namespace
