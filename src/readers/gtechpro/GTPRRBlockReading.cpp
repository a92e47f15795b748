/*
 * Big-endian field readers and block readers for the RR format. The stream readers first check the
 * device's available bytes, so a short file gives false instead of a partial value.
 */
#include "readers/gtechpro/GTPRRBlockReading.h"

#include "core/CRC8.h"

#include <QIODevice>

qint64 bytesRemaining(QDataStream& stream) {
    QIODevice* device = stream.device();
    // A stream with no device counts as empty, so every read on it fails.
    return device ? device->bytesAvailable() : 0;
}

bool readInt32(QDataStream& stream, int32_t& value) {
    if (bytesRemaining(stream) < 4) {
        return false;
    }
    qint32 raw = 0;
    stream >> raw;
    value = raw;
    return true;
}

bool readLengthPrefixedBlock(QDataStream& stream, QByteArray& block) {
    int32_t length = 0;
    // Checking the length against the bytes left stops a damaged length from resizing the block
    // past the file.
    if (!readInt32(stream, length) || length < 0 || length > bytesRemaining(stream)) {
        return false;
    }
    block.resize(length);
    return stream.readRawData(block.data(), length) == length;
}

// Reads only the first `count` bytes of the block. The rest stays in the stream, so this suits a
// format test, not further reading.
bool readBlockHead(QDataStream& stream, int32_t count, QByteArray& head) {
    int32_t length = 0;
    if (!readInt32(stream, length) || length < count || length > bytesRemaining(stream)) {
        return false;
    }
    head.resize(count);
    return stream.readRawData(head.data(), count) == count;
}

int32_t int32At(QByteArrayView block, int offset) {
    // Two big-endian words, high word first: bytes 00 00 01 02 give 258.
    return int32_t((uint32_t(uint16At(block, offset)) << 16) | uint16At(block, offset + 2));
}

uint16_t uint16At(QByteArrayView block, int offset) {
    return uint16_t((uint8_t(block[offset]) << 8) | uint8_t(block[offset + 1]));
}

int16_t int16At(QByteArrayView block, int offset) {
    return int16_t(uint16At(block, offset));
}

uint8_t uint8At(QByteArrayView block, int offset) {
    return uint8_t(block[offset]);
}

// The last byte is the CRC8 of all the bytes before it. A block shorter than two bytes fails.
bool blockChecksumMatches(QByteArrayView block) {
    const auto size = int32_t(block.size());
    return size >= 2 && CRC8::OneWireMB(block, size - 1) == uint8At(block, size - 1);
}
