// The update service's reply comes over plain HTTP: reading it must end in the offered entries or an
// XmlException, and every address it offers must give a download name that stays inside the download folder.
#include "platform/RuntimeException.h"
#include "update/UpdateFileNames.h"
#include "update/UpdateReply.h"

#include <cstdint>
#include <cstdlib>

namespace {

void checkName(const QString& url) {
    const QString name = UpdateFileNames::DownloadFileName(url);
    if (name.isEmpty() || name == u"." || name == u".." || name.contains(QLatin1Char('/')) ||
        name.contains(QChar(0))) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray reply(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    checkName(QString::fromUtf8(reply));
    try {
        for (const UpdateUpdateEntry& entry : UpdateReply::Read(reply, [](const QString&) {})) {
            checkName(entry.updateURL);
        }
    } catch (const XmlException&) {
    }
    return 0;
}
