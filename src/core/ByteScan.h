#pragma once

#include <QByteArrayView>
#include <QtEndian>
#include <bit>
#include <cstdint>

// Byte searches that look at eight bytes at a time, for the long text files whose every
// byte a reader passes over.
namespace ByteScan {

// The high bit of each of the eight bytes from `bytes` that equals `c`, and no other bit.
inline uint64_t MatchMask(const char* bytes, char c) {
    constexpr uint64_t kLowSevenBits = 0x7F7F7F7F7F7F7F7FULL;
    const uint64_t x = qFromLittleEndian<quint64>(bytes) ^ (0x0101010101010101ULL * uint8_t(c));
    // Adding 0x7F to the low seven bits of a byte of x sets its high bit unless they are
    // all clear, and carries into no other byte: the high bit stays clear only for a zero.
    return ~(((x & kLowSevenBits) + kLowSevenBits) | x | kLowSevenBits);
}

// The position of the first LF or CR at or after `from`, or the size of the text.
qsizetype FindLineEnd(QByteArrayView text, qsizetype from);

// Calls visit(position) for every `c` in the text, first to last.
template <typename Visit> void ForEach(QByteArrayView text, char c, Visit&& visit) {
    const char* data = text.data();
    const qsizetype size = text.size();
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        for (uint64_t mask = MatchMask(data + i, c); mask != 0; mask &= mask - 1) {
            visit(i + std::countr_zero(mask) / 8);
        }
    }
    for (; i < size; ++i) {
        if (data[i] == c) {
            visit(i);
        }
    }
}

} // namespace ByteScan
