// The input as a recorded GPS file, through recognition and, when recognised, a load.
#include "gpslog/NMEA_XMLAccelData.h"
#include "platform/FolderItem.h"
#include "platform/RuntimeException.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir folder;
    const QString path = folder.filePath("input.gps");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            return 0;
        }
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const FolderItem item(path);
    NMEA_XMLAccelData reader;
    bool cancelled = false;
    if (reader.IsMyFile(item, cancelled)) {
        try {
            reader.ReadFile(item);
        } catch (const RuntimeException&) {
            // Refused with a message: what the program shows the user.
        }
    }
    return 0;
}
