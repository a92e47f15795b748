#pragma once

#include <QByteArray>

// "$" + body + "*" + the two hexadecimal digits of the body's checksum.
inline QByteArray nmea(const QByteArray& body) {
    unsigned char sum = 0;
    for (char c : body) {
        sum ^= static_cast<unsigned char>(c);
    }
    return "$" + body + "*" + QByteArray::number(sum, 16).rightJustified(2, '0').toUpper();
}
