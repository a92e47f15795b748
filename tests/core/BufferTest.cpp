/*
 * Tests the byte buffer, the CRC8 checksum and the zero-writing stream helper. Buffers are filled
 * only through Append and read back whole through AsMemoryBlock, so each test compares complete
 * contents. The checksum is checked against fixed values and against a bit-by-bit reference
 * register. The Buffer tests cover big-endian reads, how removal is clipped, copies,
 * zero-terminated text, and refused ranges that leave the bytes untouched.
 */
#include "core/Buffer.h"
#include "core/BinaryStreamUtils.h"
#include "core/CRC8.h"
#include "platform/RuntimeException.h"

#include <QBuffer>
#include <QDataStream>

#include <gtest/gtest.h>

#include <vector>

namespace {

Buffer bufferOf(const QByteArray& bytes) {
    Buffer buffer;
    buffer.Append(bytes);
    return buffer;
}

QByteArray bytesOf(const Buffer& buffer) {
    return buffer.AsMemoryBlock(0, buffer.Size());
}

QByteArray zeroToNine() {
    return QByteArray::fromHex("00010203040506070809");
}

// The checksum as the logger computes it, one bit at a time.
uint8_t shiftRegisterChecksum(const QByteArray& bytes) {
    // 0x55 is also the expected checksum of no bytes at all, as the empty and count -1 cases show.
    uint8_t crc = 0x55;
    for (char c : bytes) {
        uint8_t b = static_cast<uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit) {
            // Feedback comes only when the register's low bit differs from the data's low bit. For
            // byte 0x55 on register 0x55 they never differ, so eight plain shifts give 0x00,
            // matching the "\x55" case.
            const bool mix = ((crc ^ b) & 1) != 0;
            crc >>= 1;
            b >>= 1;
            if (mix) {
                crc ^= 0x80;
            }
        }
    }
    return crc;
}

} // namespace

TEST(CRC8, CheckValues) {
    const struct {
        QByteArray bytes;
        int32_t count;
        uint8_t expected;
    } cases[] = {
        {"abc", 0, 0x35}, {"abc", 3, 0x35},  {"abc", 2, 0x56},  {"123456789", 0, 0x64},
        {"", 0, 0x55},    {"\xFF", 0, 0xAA}, {"\x55", 0, 0x00}, {"abc", -1, 0x55},
    };
    // Count 0 means the whole array, so "abc" with 0 and with 3 agree. Count 2 checks only "ab",
    // and -1 processes nothing, leaving 0x55.
    for (const auto& c : cases) {
        EXPECT_EQ(CRC8::OneWire(c.bytes, c.count), c.expected)
            << c.bytes.toHex().toStdString() << " " << c.count;
        // The second entry point must give the same result for every case.
        EXPECT_EQ(CRC8::OneWireMB(c.bytes, c.count), c.expected);
    }
    EXPECT_THROW(CRC8::OneWire("abc", 4), OutOfBoundsException);
}

TEST(CRC8, EqualsTheBitwiseShiftRegister) {
    QByteArray every;
    // Both the single byte and the running prefix of all bytes so far are checked, so each byte
    // value is tested alone and after a history.
    for (int b = 0; b < 256; ++b) {
        const QByteArray one(1, static_cast<char>(b));
        ASSERT_EQ(CRC8::OneWire(one), shiftRegisterChecksum(one)) << b;
        every.append(one);
        ASSERT_EQ(CRC8::OneWire(every), shiftRegisterChecksum(every)) << b;
    }
}

TEST(Buffer, AppendsAndReadsBigEndian) {
    Buffer buffer;
    EXPECT_EQ(buffer.Size(), 0);
    buffer.Append("");
    EXPECT_EQ(buffer.Size(), 0);
    buffer.Append("AB");
    buffer.Append("C");
    EXPECT_EQ(bytesOf(buffer), "ABC");

    const Buffer pair = bufferOf(QByteArray::fromHex("0102"));
    // Bytes 01 02 read as 258 = 0x0102: the first byte is the high one.
    EXPECT_EQ(pair.UInt16Value(0), 258);
    EXPECT_EQ(pair.UInt8Value(1), 2);
    EXPECT_EQ(bufferOf(QByteArray::fromHex("FFFE")).UInt16Value(0), 0xFFFE);

    Buffer stream = bufferOf(zeroToNine());
    stream.Remove(0, 3);
    // After removing three bytes, offset 0 reads the old bytes 3 and 4.
    EXPECT_EQ(stream.UInt16Value(0), 0x0304); // the byte order holds after a removal
    stream.Append(QByteArray::fromHex("0A"));
    EXPECT_EQ(stream.UInt16Value(6), 0x090A);
}

TEST(Buffer, RemoveCases) {
    const struct {
        int32_t start, length;
        QByteArray left;
    } cases[] = {
        {0, 4, QByteArray::fromHex("040506070809")},
        {0, 10, ""},
        {0, 12, ""},
        {0, 0, zeroToNine()},
        {2, 3, QByteArray::fromHex("00010506070809")},
        {7, 3, QByteArray::fromHex("00010203040506")},
        {7, 8, QByteArray::fromHex("00010203040506")},
        {8, 1, QByteArray::fromHex("000102030405060709")},
        {10, 5, zeroToNine()},
    };
    // A length running past the end is clipped, as in (0,12) and (7,8). A start equal to the size,
    // as in (10,5), removes nothing.
    for (const auto& c : cases) {
        Buffer buffer = bufferOf(zeroToNine());
        buffer.Remove(c.start, c.length);
        EXPECT_EQ(bytesOf(buffer), c.left) << c.start << "," << c.length;
    }
    Buffer buffer = bufferOf(zeroToNine());
    buffer.Clear();
    EXPECT_EQ(buffer.Size(), 0);
}

TEST(Buffer, CopiesChecksumsAndText) {
    Buffer buffer = bufferOf(zeroToNine());
    QByteArray copy = buffer.AsMemoryBlock(2, 3);
    EXPECT_EQ(copy, QByteArray::fromHex("020304"));
    copy[0] = 'x';
    EXPECT_EQ(buffer.UInt8Value(2), 2);
    // A zero-length range at offset 4 checks no bytes and gives 0x55.
    EXPECT_EQ(buffer.crc(4, 0), 0x55);
    EXPECT_EQ(bufferOf("abc").crc(0, 3), 0x35);

    const Buffer text = bufferOf(QByteArray("abc\0de", 6));
    const struct {
        int32_t offset, maxLength;
        const char* expected;
    } cases[] = {
        {0, 0, "abc"},  {0, 2, "ab"}, {0, 3, "abc"}, {0, 5, "abc"},
        {0, -1, "abc"}, {4, 0, "de"}, {3, 0, ""},    {6, 0, ""},
    };
    // Text stops at the first zero byte or after maxLength bytes when that is positive. 0 and -1
    // set no limit, and an offset on the zero byte or at the end gives "".
    for (const auto& c : cases) {
        EXPECT_EQ(text.CString(c.offset, c.maxLength), c.expected) << c.offset << "," << c.maxLength;
    }
    // Each byte above 0x7F becomes one character, as in Latin-1, so 0xE9 reads as é.
    EXPECT_EQ(bufferOf("\xE9t\xE9").CString(0, 0), QString::fromUtf8("été"));
}

TEST(Buffer, RangesOutsideTheBytesAreRefused) {
    Buffer buffer = bufferOf(zeroToNine());
    EXPECT_THROW(buffer.UInt8Value(10), OutOfBoundsException);
    EXPECT_THROW(buffer.UInt8Value(-1), OutOfBoundsException);
    EXPECT_THROW(buffer.UInt16Value(9), OutOfBoundsException);
    EXPECT_THROW(buffer.AsMemoryBlock(8, 3), OutOfBoundsException);
    EXPECT_THROW(buffer.AsMemoryBlock(2, -1), OutOfBoundsException);
    EXPECT_THROW(buffer.AsMemoryBlock(1, INT32_MAX), OutOfBoundsException);
    EXPECT_THROW(buffer.crc(0, 11), OutOfBoundsException);
    EXPECT_THROW(buffer.CString(11, 0), OutOfBoundsException);
    EXPECT_THROW(buffer.Remove(11, 1), OutOfBoundsException);
    EXPECT_THROW(buffer.Remove(-1, 1), OutOfBoundsException);
    EXPECT_THROW(buffer.Remove(0, -1), OutOfBoundsException);
    // No refused call removed or changed any byte.
    EXPECT_EQ(bytesOf(buffer), zeroToNine());
}

TEST(BinaryStreamUtils, WriteZerosWritesExactlyCountZeros) {
    for (int32_t count : {3, 0, -1, 1000}) {
        QByteArray written;
        QDataStream stream(&written, QIODevice::WriteOnly);
        stream << quint8(7);
        BinaryStreamUtils::WriteZeros(stream, count);
        stream << quint8(9);
        // A negative count writes nothing, the same as zero.
        const int32_t zeros = std::max(count, 0);
        EXPECT_EQ(written, QByteArray(1, 7) + QByteArray(zeros, 0) + QByteArray(1, 9)) << count;
    }
}
