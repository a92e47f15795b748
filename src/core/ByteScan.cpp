/*
 * Finds the first line end at or after from, eight bytes per step with MatchMask, then byte by
 * byte over the tail.
 */
#include "core/ByteScan.h"

namespace ByteScan {

qsizetype FindLineEnd(QByteArrayView text, qsizetype from) {
    const char* data = text.data();
    const qsizetype size = text.size();
    qsizetype i = from;
    for (; i + 8 <= size; i += 8) {
        const uint64_t mask = MatchMask(data + i, '\n') | MatchMask(data + i, '\r');
        if (mask != 0) {
            // Loaded little-endian, byte k's match is bit 8k+7: bit 23 gives byte 2.
            return i + std::countr_zero(mask) / 8;
        }
    }
    for (; i < size; ++i) {
        if (data[i] == '\n' || data[i] == '\r') {
            return i;
        }
    }
    return size;
}

} // namespace ByteScan
