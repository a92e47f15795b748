#pragma once

#include <QByteArrayView>
#include <cstdint>

// The 8-bit checksum that closes every block of the G-Tech Pro RR logger's serial
// link and datafile. Files already written and the logger itself carry it, so the
// value must stay exactly as it is: start at 0x55 and shift every byte through
// eight times with the feedback 0x80 ("abc" gives 0x35, "123456789" gives 0x64).
namespace CRC8 {

// The checksum of the first count bytes; count 0 takes all of them and a negative
// count none (0x55). A count beyond the bytes given raises OutOfBoundsException.
uint8_t OneWire(QByteArrayView data, int32_t count = 0);
// The same over a memory block; bytes are bytes here.
inline uint8_t OneWireMB(QByteArrayView block, int32_t count = 0) {
    return OneWire(block, count);
}

} // namespace CRC8
