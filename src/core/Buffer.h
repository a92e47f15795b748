#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>

// A growable queue of bytes: the download appends what arrives on the serial port,
// looks at the front for a whole block, copies it out and drops it. Offsets count
// from the front of the queue; 16-bit values are big-endian. Every range is
// checked: one outside the held bytes raises OutOfBoundsException and reads or
// changes nothing.
class Buffer {
public:
    void Append(QByteArrayView data);
    int32_t Size() const;

    uint8_t UInt8Value(int32_t offset) const;
    uint16_t UInt16Value(int32_t offset) const;
    // A copy of length bytes from offset.
    QByteArray AsMemoryBlock(int32_t offset, int32_t length) const;
    // The block checksum (CRC8) of length bytes from offset.
    uint8_t crc(int32_t offset, int32_t length) const;
    // The bytes from offset up to the first zero byte (or the end), as Latin-1
    // text; cut to maxLength characters when 1 <= maxLength < its length.
    QString CString(int32_t offset, int32_t maxLength) const;

    // Removes length bytes from start; a range reaching past the end removes the
    // rest. Needs 0 <= start <= Size() and length >= 0.
    void Remove(int32_t start, int32_t length);
    void Clear();

private:
    QByteArrayView range(int64_t offset, int64_t length) const;

    // Removing from the front only moves the start of the array's data (no copy),
    // so dropping block after block from a long backlog stays linear.
    QByteArray mData;
};
