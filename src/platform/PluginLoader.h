#pragma once

#include "plugin/TavelinAbi.h"

#include <QByteArray>
#include <QLibrary>
#include <QString>

class QObject;

// Loads the Tavelin plug-in from beside the executable and binds its FillProxySettings for HTTP sockets
// with a target address. Failing soft is the point: without the plug-in (missing, unloadable, another
// interface version) sockets simply get no proxy.
class PluginLoader {
public:
    static constexpr const char* kLibraryFileName = "libTavelin.so";

    // Loads kLibraryFileName from `folder`; never throws.
    explicit PluginLoader(const QString& folder);

    // The loader of the running program, loading from the executable's folder on first use. Call it once
    // at start-up, after the application object exists.
    static PluginLoader& instance();

    bool isBound() const { return mFillHTTPForAddress != nullptr; }
    // Why the plug-in is not bound; empty when it is.
    const QString& errorString() const { return mError; }

    // Sets the "HTTPProxyAddress" (QString) and "HTTPProxyPort" (int) properties of `socket` to the system
    // HTTP proxy unless `address` (the host about to be contacted) is excepted; does nothing when unbound.
    void FillProxySettings(QObject& socket, const QString& address) const;

private:
    void bind(const QString& path);
    static void registerPluginVersion(void* context, int32_t version);
    static void registerMethod(void* context, const TavelinMethodRecord* record);

    QLibrary mLibrary;
    QString mError;
    int32_t mPluginVersion = 0;
    TavelinFillAddressMethod mFillHTTPForAddress = nullptr;
};
