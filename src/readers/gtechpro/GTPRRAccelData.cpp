#include "readers/gtechpro/GTPRRAccelData.h"

#include "core/CRC8.h"
#include "data/DataException.h"
#include "data/GTPRRRotator.h"
#include "platform/FolderItem.h"
#include "readers/ReaderText.h"
#include "readers/gtechpro/GTPRRBlockReading.h"

#include <QBuffer>
#include <QFile>

namespace {

constexpr int kHeaderMinimumSize = 276;
constexpr int kHeaderChecksumOffset = 258;
constexpr int kVersionOffset = 259;
constexpr char kVersionText[] = "PASSVERSION2.0 RR";
// Int32 5 and the start block: UInt16 1, UInt16 256, byte 0x55.
constexpr int kStartRecordSize = 9;

bool readUInt16(QDataStream& stream, uint16_t expected) {
    if (bytesRemaining(stream) < 2) {
        return false;
    }
    quint16 value = 0;
    stream >> value;
    return value == expected;
}

bool readUInt8(QDataStream& stream, uint8_t expected) {
    if (bytesRemaining(stream) < 1) {
        return false;
    }
    quint8 value = 0;
    stream >> value;
    return value == expected;
}

bool startRecordMatches(QDataStream& stream) {
    int32_t length = 0;
    return readInt32(stream, length) && length == 5 && readUInt16(stream, 1) && readUInt16(stream, 256) &&
           readUInt8(stream, 0x55);
}

bool headerMatches(const QByteArray& header) {
    return header.size() >= kHeaderMinimumSize && uint16At(header, 0) == 2 &&
           CRC8::OneWireMB(header, kHeaderChecksumOffset) == uint8At(header, kHeaderChecksumOffset) &&
           header.mid(kVersionOffset, int(sizeof kVersionText) - 1) == kVersionText;
}

// The session name: from offset 6 up to the first zero byte, or to the end of the block.
QString sessionName(const QByteArray& header) {
    const QByteArray rest = header.mid(6);
    const qsizetype end = rest.indexOf('\0');
    return QString::fromLatin1(end < 0 ? rest : rest.left(end));
}

// Sets up the stream over the file for reading, or nothing when it cannot be opened.
template <class Use>
auto withFileStream(const FolderItem& file, Use use) -> decltype(use(std::declval<QDataStream&>())) {
    QFile device(file.AbsolutePath());
    if (!device.open(QIODevice::ReadOnly)) {
        return {};
    }
    QDataStream stream(&device);
    return use(stream);
}

} // namespace

bool GTPRRAccelData::TestFile(const FolderItem& file, bool& /*cancelled*/) {
    return withFileStream(file, [this](QDataStream& stream) { return TestData(stream); });
}

bool GTPRRAccelData::TestData(QDataStream& stream) {
    QByteArray header;
    return startRecordMatches(stream) && readBlockHead(stream, kHeaderMinimumSize, header) &&
           headerMatches(header);
}

void GTPRRAccelData::LoadFile(const FolderItem& file) {
    mTitle = file.Name();
    QFile device(file.AbsolutePath());
    if (!device.open(QIODevice::ReadOnly)) {
        throw DataException(QStringLiteral("The file \"%1\" could not be opened.").arg(file.Name()));
    }
    // Read whole: a datafile holds at most 65,535 samples (about a megabyte), and the
    // sample loop then checks its lengths against memory rather than the file system.
    QByteArray bytes = device.readAll();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream stream(&buffer);
    LoadStream(mTitle, stream);
}

void GTPRRAccelData::LoadData(const QString& name, QDataStream& stream) {
    LoadStream(name, stream);
}

void GTPRRAccelData::LoadStream(const QString& name, QDataStream& stream) {
    mTitle = name;
    QByteArray header;
    if (stream.skipRawData(kStartRecordSize) != kStartRecordSize ||
        !readLengthPrefixedBlock(stream, header) || header.size() < kHeaderMinimumSize) {
        throw DataException(
            QStringLiteral("The session header of \"%1\" is missing or cut short.").arg(name));
    }
    ReadHeader(header);
    if (mMaxLongitudinalGRange == 0 || mMaxLateralGRange == 0) {
        throw DataException(QStringLiteral("The session header of \"%1\" gives no g range.").arg(name));
    }

    GTPRRRotator rotator;
    rotator.SetForward(int16At(header, 90), int16At(header, 92), int16At(header, 94));
    rotator.SetDown(int16At(header, 102), int16At(header, 104), int16At(header, 106));
    rotator.SetRight(int16At(header, 114), int16At(header, 116), int16At(header, 118));
    rotator.InitQuat();

    QByteArray info;
    if (!readLengthPrefixedBlock(stream, info) || !blockChecksumMatches(info)) {
        throw DataException(QStringLiteral("The session information of \"%1\" is damaged.").arg(name));
    }
    const int32_t headerCount = uint16At(header, 44);
    int32_t count = 0;
    if (!readInt32(stream, count) || count != headerCount) {
        throw DataException(
            QStringLiteral("The sample count of \"%1\" does not match its session header.").arg(name));
    }
    ReadSamples(stream, count, rotator);
    // The notes text and segment records that follow carry nothing the session uses.
    FinishLoad();
}

void GTPRRAccelData::ReadHeader(const QByteArray& header) {
    mInternalTitle = sessionName(header);
    mSamplesPerSecond = uint16At(header, 40);
    mMaxRPM = uint16At(header, 144);
    const int32_t count = uint16At(header, 44);
    mSessionDate = composeSessionDate(mSessionDate, {.year = uint8At(header, 65) + 2000,
                                                     .month = uint16At(header, 62),
                                                     .day = uint8At(header, 64),
                                                     .hour = uint16At(header, 66),
                                                     .minute = uint8At(header, 68),
                                                     .second = uint8At(header, 69)});
    mDurationInSeconds = double(count) / double(mSamplesPerSecond);
    mPitchFactor = uint16At(header, 148);
    mMaxLongitudinalGRange = uint16At(header, 152);
    mMaxLateralGRange = uint16At(header, 154);
}

void GTPRRAccelData::ReadSamples(QDataStream& stream, int32_t count, const GTPRRRotator& rotator) {
    // The rest of the data at once: through the stream every sample would cost several
    // device calls and a block of its own. What follows the samples is not used.
    const QByteArray rest = stream.device() ? stream.device()->readAll() : QByteArray();
    QByteArrayView bytes(rest);
    mEntries.reserve(size_t(count));
    for (int32_t n = count; n > 0; --n) {
        GTPRRAccelDataEntry entry;
        if (!entry.ReadData(bytes, rotator, mMaxLongitudinalGRange, mMaxLateralGRange)) {
            break;
        }
        mEntries.push_back(entry);
    }
}
