#include "app/ReaderRegistry.h"

#include "gpslog/GpsLogReaders.h"
#include "import/CSVData.h"
#include "platform/FolderItem.h"
#include "platform/OpenableName.h"
#include "platform/Prompter.h"
#include "platform/RepaintingWait.h"
#include "platform/RuntimeException.h"
#include "readers/DeviceReaders.h"

#include <filesystem>

ReaderRegistry::ReaderRegistry(std::vector<Factory> readers) : mReaders(std::move(readers)) {}

ReaderRegistry ReaderRegistry::Standard() {
    // The search order: the device readers, the NMEA text log, the recorded GPS file, and the delimited-text
    // import, which asks the user and so comes last.
    std::vector<Factory> readers = DeviceReaderFactories();
    for (Factory& gpsLogReader : GpsLogReaderFactories()) {
        readers.push_back(std::move(gpsLogReader));
    }
    readers.push_back([] { return std::make_unique<CSVData>(); });
    return ReaderRegistry(std::move(readers));
}

std::vector<std::unique_ptr<AccelData>> ReaderRegistry::GetAvailAccelDataTypes() const {
    std::vector<std::unique_ptr<AccelData>> readers;
    readers.reserve(mReaders.size());
    for (const Factory& make : mReaders) {
        readers.push_back(make());
    }
    return readers;
}

namespace {

// A FIFO, a device or a link to one never ends, and opening a FIFO waits for a writer: no reader may open
// such a file, or the program hangs for good. Only its type is asked for, which never blocks. A file that
// does not exist or cannot be looked at is left to the readers, whose own failure tells the user.
bool isOpenableFile(const FolderItem& file) {
    std::error_code error;
    const std::filesystem::file_type type =
        std::filesystem::status(file.NativePath().toStdString(), error).type();
    return type == std::filesystem::file_type::regular || type == std::filesystem::file_type::not_found ||
           type == std::filesystem::file_type::none;
}

} // namespace

std::unique_ptr<AccelData> ReaderRegistry::GetFileAccelDataObject(const FolderItem& file,
                                                                  bool& cancelled) const {
    try {
        return readFile(file, cancelled);
    } catch (const std::bad_alloc&) {
        // The reader and all it built are gone by now, so the message has memory to show in, and the
        // sessions already open lose nothing: this is the user's file being too large, not a fault.
        Prompter::current().message(OutOfMemoryMessage(file.Name()));
        cancelled = true;
        return nullptr;
    }
}

QString ReaderRegistry::OutOfMemoryMessage(const QString& name) {
    return QStringLiteral(
               "There is not enough memory to open \"%1\". Close other sessions or programs and try "
               "again.")
        .arg(name);
}

std::unique_ptr<AccelData> ReaderRegistry::readFile(const FolderItem& file, bool& cancelled) const {
    if (!isOpenableFile(file)) {
        Prompter::current().message(
            QStringLiteral(
                "Velmora cannot open \"%1\": it is not a regular file (a pipe, a device or a folder).")
                .arg(file.Name()));
        cancelled = true;
        return nullptr;
    }
    // The readers open files through Qt, which cannot open a name that is no UTF-8 by itself.
    const OpenableName openable(file);
    for (std::unique_ptr<AccelData>& reader : GetAvailAccelDataTypes()) {
        if (!reader->IsMyFile(openable.Item(), cancelled)) {
            continue;
        }
        try {
            // Building the samples of a long session takes seconds: the windows repaint meanwhile.
            runWhileRepainting([&] { reader->ReadFile(openable.Item()); });
            return std::move(reader);
        } catch (const RuntimeException& error) {
            Prompter::current().message(error.message());
            cancelled = true;
            return nullptr;
        }
    }
    return nullptr;
}

std::unique_ptr<AccelData> ReaderRegistry::GetFileAccelDataObject(const QString& name,
                                                                  const QByteArray& data) const {
    for (std::unique_ptr<AccelData>& reader : GetAvailAccelDataTypes()) {
        if (reader->IsMyData(data)) {
            reader->ReadData(name, data);
            return std::move(reader);
        }
    }
    return nullptr;
}
