#pragma once

#include <QByteArray>
#include <QDataStream>
#include <cstdint>

// Bounds-checked reading of the big-endian, length-prefixed device blocks of a datafile.
// A length read from the file is believed only when it fits the bytes that remain, so a
// damaged file never makes the reader allocate or read beyond its data.

// Bytes between the stream's position and the end of its data.
qint64 bytesRemaining(QDataStream& stream);

// Reads an Int32 length and then that many bytes into `block`. False when the length
// is missing, negative or longer than what remains; the position is then unspecified.
bool readLengthPrefixedBlock(QDataStream& stream, QByteArray& block);

// Reads an Int32 length and then only the first `count` bytes of that block into
// `head`: a test that looks at a block's start reads no more of it. False when the
// length is missing, shorter than `count` or longer than what remains.
bool readBlockHead(QDataStream& stream, int32_t count, QByteArray& head);

// Reads a big-endian Int32; false when fewer than four bytes remain.
bool readInt32(QDataStream& stream, int32_t& value);

// Big-endian fields of a block; the caller keeps offset + width within the block.
int32_t int32At(QByteArrayView block, int offset);
uint16_t uint16At(QByteArrayView block, int offset);
int16_t int16At(QByteArrayView block, int offset);
uint8_t uint8At(QByteArrayView block, int offset);

// True when the block's last byte is the device checksum of all bytes before it; a
// block too short to hold a byte and its checksum fails.
bool blockChecksumMatches(QByteArrayView block);
