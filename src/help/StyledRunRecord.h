#pragma once

#include "help/StyledText.h"

#include <QByteArray>

// The binary styled-run record of a topic ("ZQstH001" followed by its Base64): a signed 32-bit text length
// and that many bytes of UTF-8 text, then runs to the end of the record, each bold, italic and underline
// bytes, red, green and blue, a 16-bit size, a 16-bit font name length and the UTF-8 name, and a 16-bit run
// length in characters. Numbers are little-endian.
class StyledRunRecord {
public:
    // The runs of a record's bytes (already decoded from Base64). Each run takes the next run length
    // characters of the text; text after the last run is not shown, and a run longer than what is left takes
    // what is left. A length that reaches past the record's end (or a negative text length) ends the
    // reading: what was read before it is kept.
    static StyledText Parse(const QByteArray& record);
};
