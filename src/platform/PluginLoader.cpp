/*
 * Loads a plugin library from the application's folder once per process and asks its entry point
 * to report an interface version and methods through callbacks that write into the loader. Only
 * the method whose declaration text matches the HTTP address declaration is kept, and only when
 * the version matches; otherwise the loader records why, logs it, and FillProxySettings does
 * nothing. Proxy values come back through callbacks that set Qt properties on the socket object.
 */
#include "platform/PluginLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QVariant>

namespace {

// The plugin passes text as a pointer and a byte length, read as UTF-8 rather than as a
// NUL-terminated string.
void setStringProperty(void* handle, const char* name, const char* value, size_t length) {
    static_cast<QObject*>(handle)->setProperty(name,
                                               QString::fromUtf8(value, static_cast<qsizetype>(length)));
}

void setIntegerProperty(void* handle, const char* name, int32_t value) {
    static_cast<QObject*>(handle)->setProperty(name, int{value});
}

} // namespace

PluginLoader::PluginLoader(const QString& folder) {
    const QString path = QDir(folder).filePath(QString::fromLatin1(kLibraryFileName));
    if (folder.isEmpty() || !QFileInfo::exists(path)) {
        mError = QStringLiteral("%1 not found").arg(path);
    } else {
        bind(path);
    }
    if (!mError.isEmpty()) {
        qInfo("Sockets get no system proxy: %s", qUtf8Printable(mError));
    }
}

PluginLoader& PluginLoader::instance() {
    // Built on the first call, which fixes the folder searched for the rest of the run.
    static PluginLoader loader(QCoreApplication::applicationDirPath());
    return loader;
}

void PluginLoader::bind(const QString& path) {
    mLibrary.setFileName(path);
    const auto entryPoint = reinterpret_cast<TavelinEntryPoint>(mLibrary.resolve(TAVELIN_ENTRY_POINT_NAME));
    if (entryPoint == nullptr) {
        mError = mLibrary.errorString();
        return;
    }
    // The loader itself is the context pointer the callbacks cast back, and the host record lives
    // only for this call.
    const TavelinHost host{this, &registerPluginVersion, &registerMethod};
    entryPoint(&host);
    if (mPluginVersion != TAVELIN_PLUGIN_VERSION) {
        // Another interface version may register other signatures under the same texts: call none of them.
        mFillHTTPForAddress = nullptr;
        mError = QStringLiteral("%1 has interface version %2, not %3")
                     .arg(path)
                     .arg(mPluginVersion)
                     .arg(TAVELIN_PLUGIN_VERSION);
    } else if (mFillHTTPForAddress == nullptr) {
        mError = QStringLiteral("%1 registers no FillProxySettings for HTTP sockets").arg(path);
    }
}

void PluginLoader::registerPluginVersion(void* context, int32_t version) {
    static_cast<PluginLoader*>(context)->mPluginVersion = version;
}

void PluginLoader::registerMethod(void* context, const TavelinMethodRecord* record) {
    // A record lacking a declaration or an entry is skipped; a later matching record replaces an
    // earlier one.
    if (record != nullptr && record->declaration != nullptr && record->entry != nullptr &&
        qstrcmp(record->declaration, TAVELIN_FILL_HTTP_ADDRESS_DECLARATION) == 0) {
        static_cast<PluginLoader*>(context)->mFillHTTPForAddress =
            reinterpret_cast<TavelinFillAddressMethod>(record->entry);
    }
}

void PluginLoader::FillProxySettings(QObject& socket, const QString& address) const {
    if (mFillHTTPForAddress == nullptr) {
        return;
    }
    const TavelinSocket tavelinSocket{&socket, &setStringProperty, &setIntegerProperty};
    // The UTF-8 bytes are held in a local so the pointer stays valid for the whole call.
    const QByteArray utf8 = address.toUtf8();
    mFillHTTPForAddress(&tavelinSocket, utf8.constData(), static_cast<size_t>(utf8.size()));
}
