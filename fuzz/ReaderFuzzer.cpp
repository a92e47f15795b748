// Feeds arbitrary bytes to one device reader, as a file (and, for the datafile reader,
// as in-memory data too). A recognised input may be refused with a DataException;
// anything else escaping, or any memory error, is a finding.

#include "data/DataException.h"
#include "platform/FolderItem.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

#if defined(VELMORA_FUZZ_READER_gtp_export)
#include "readers/gtechpro/GTPExportAccelData.h"
using Reader = GTPExportAccelData;
#elif defined(VELMORA_FUZZ_READER_grr)
#include "readers/gtechpro/GTPRRAccelData.h"
using Reader = GTPRRAccelData;
#elif defined(VELMORA_FUZZ_READER_edelbrock)
#include "readers/edelbrock/EdelbrockQuikData.h"
using Reader = EdelbrockQuikData;
#elif defined(VELMORA_FUZZ_READER_traqmate)
#include "readers/traqmate/TraqmateData.h"
using Reader = TraqmateData;
#elif defined(VELMORA_FUZZ_READER_gtac)
#include "readers/gtac/gtacData.h"
using Reader = gtacData;
#endif

namespace {

const FolderItem& scratchFile() {
    static QTemporaryDir dir;
    static const FolderItem file(dir.filePath(QStringLiteral("input")));
    return file;
}

void testAndLoadFile(const QByteArray& bytes) {
    QFile out(scratchFile().AbsolutePath());
    out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    out.write(bytes);
    out.close();
    Reader reader;
    bool cancelled = false;
    if (reader.IsMyFile(scratchFile(), cancelled)) {
        try {
            reader.ReadFile(scratchFile());
        } catch (const DataException&) {
        }
    }
}

void testAndLoadData(const QByteArray& bytes) {
    Reader reader;
    if (reader.IsMyData(bytes)) {
        try {
            reader.ReadData(QStringLiteral("fuzz"), bytes);
        } catch (const DataException&) {
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    testAndLoadFile(bytes);
    testAndLoadData(bytes);
    return 0;
}
