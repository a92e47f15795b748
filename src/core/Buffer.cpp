/*
 * Every read goes through range, which checks the span and returns a view into the data without
 * copying. The readers turn that view into a byte, a big-endian value, a copy, a checksum or text.
 */
#include "core/Buffer.h"

#include "core/CRC8.h"
#include "platform/RuntimeException.h"

#include <algorithm>

QByteArrayView Buffer::range(int64_t offset, int64_t length) const {
    // Checked in 64 bits, so offset + length cannot overflow; a zero length at offset Size()
    // passes and gives an empty view.
    if (offset < 0 || length < 0 || offset + length > mData.size()) {
        throw OutOfBoundsException(QStringLiteral("Bytes %1 to %2 asked of a buffer of %3 bytes")
                                       .arg(offset)
                                       .arg(offset + length - 1)
                                       .arg(mData.size()));
    }
    return QByteArrayView(mData).sliced(offset, length);
}

void Buffer::Append(QByteArrayView data) {
    mData.append(data);
}

int32_t Buffer::Size() const {
    return static_cast<int32_t>(mData.size());
}

uint8_t Buffer::UInt8Value(int32_t offset) const {
    return static_cast<uint8_t>(range(offset, 1)[0]);
}

uint16_t Buffer::UInt16Value(int32_t offset) const {
    const QByteArrayView bytes = range(offset, 2);
    // The first byte is the high one: bytes 0x12, 0x34 give 0x1234.
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[0]) << 8 | static_cast<uint8_t>(bytes[1]));
}

QByteArray Buffer::AsMemoryBlock(int32_t offset, int32_t length) const {
    return range(offset, length).toByteArray();
}

uint8_t Buffer::crc(int32_t offset, int32_t length) const {
    return CRC8::OneWireMB(range(offset, length));
}

QString Buffer::CString(int32_t offset, int32_t maxLength) const {
    // The view runs from offset to the end, so an offset of Size() gives empty text rather than an
    // exception.
    const QByteArrayView rest = range(offset, int64_t{mData.size()} - offset);
    const qsizetype zero = rest.indexOf('\0');
    qsizetype length = zero < 0 ? rest.size() : zero;
    // A maxLength of 0 or less means no cut; "ABCDEF" with maxLength 3 gives "ABC".
    if (maxLength >= 1 && maxLength < length) {
        length = maxLength;
    }
    return QString::fromLatin1(rest.first(length));
}

void Buffer::Remove(int32_t start, int32_t length) {
    if (start < 0 || start > mData.size() || length < 0) {
        throw OutOfBoundsException(QStringLiteral("Removal of %1 bytes from %2 of %3 bytes")
                                       .arg(length)
                                       .arg(start)
                                       .arg(mData.size()));
    }
    // Clipped to the bytes after start, so an over-long removal removes only the rest.
    mData.remove(start, std::min<int64_t>(length, mData.size() - start));
}

void Buffer::Clear() {
    mData.clear();
}
