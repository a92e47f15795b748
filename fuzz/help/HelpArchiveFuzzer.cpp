// Feeds the input to the help archive reader (compressed or not) and to both topic-text readers: as an
// archive, as RTF, and as a styled-run record; the topics an archive yields are read as topic text too.
#include "help/HelpContent.h"
#include "help/RtfReader.h"
#include "help/StyledRunRecord.h"
#include "help/TopicText.h"
#include "platform/RuntimeException.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const HelpArchive archive = HelpContent::Read(bytes, true);
        for (const DictionaryPtr& topic : archive.topics) {
            TopicText::Parse(topic->Lookup(QStringLiteral("content")).toString());
        }
    } catch (const XmlException&) {
        // A damaged archive is refused; that is all it may do.
    }
    RtfReader::Parse(QString::fromUtf8(bytes));
    StyledRunRecord::Parse(bytes);
    return 0;
}
