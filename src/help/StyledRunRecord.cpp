/*
 * Splits a binary record into styled runs: a little-endian int32 byte count and that many UTF-8
 * text bytes, then run entries until the bytes end. Each entry holds bold, italic and underline
 * bytes, red, green and blue bytes, a uint16 size, a uint16 font-name length with that many UTF-8
 * bytes, and a uint16 length in characters; runs take the text's characters in order.
 */
#include "help/StyledRunRecord.h"

#include <QList>
#include <QtEndian>

namespace {

// A little-endian reader that refuses to read past the end instead of reading garbage.
class LittleEndianBytes {
public:
    // Keeps a reference, so the record must outlive the reader; a failed read leaves the position
    // unchanged.
    explicit LittleEndianBytes(const QByteArray& bytes) : mBytes(bytes) {}

    bool atEnd() const { return mPosition >= mBytes.size(); }
    qsizetype remaining() const { return mBytes.size() - mPosition; }

    bool take(qsizetype count, QByteArrayView& out) {
        if (count < 0 || count > remaining()) {
            return false;
        }
        out = QByteArrayView(mBytes).sliced(mPosition, count);
        mPosition += count;
        return true;
    }
    bool u8(uint8_t& out) {
        QByteArrayView bytes;
        if (!take(1, bytes)) {
            return false;
        }
        out = static_cast<uint8_t>(bytes[0]);
        return true;
    }
    bool u16(uint16_t& out) {
        QByteArrayView bytes;
        if (!take(2, bytes)) {
            return false;
        }
        out = qFromLittleEndian<uint16_t>(bytes.data());
        return true;
    }
    bool i32(int32_t& out) {
        QByteArrayView bytes;
        if (!take(4, bytes)) {
            return false;
        }
        out = qFromLittleEndian<int32_t>(bytes.data());
        return true;
    }

private:
    const QByteArray& mBytes;
    qsizetype mPosition = 0;
};

bool readRunStyle(LittleEndianBytes& in, StyledRun& run) {
    uint8_t bold = 0, italic = 0, underline = 0, red = 0, green = 0, blue = 0;
    uint16_t size = 0, fontLength = 0;
    QByteArrayView font;
    if (!(in.u8(bold) && in.u8(italic) && in.u8(underline) && in.u8(red) && in.u8(green) && in.u8(blue) &&
          in.u16(size) && in.u16(fontLength) && in.take(fontLength, font))) {
        return false;
    }
    // Only the byte 1 counts as set; 2 or 255 read as false.
    run.bold = bold == 1;
    run.italic = italic == 1;
    run.underline = underline == 1;
    run.color = Color(red, green, blue);
    run.size = size;
    run.font = QString::fromUtf8(font);
    return true;
}

} // namespace

StyledText StyledRunRecord::Parse(const QByteArray& record) {
    StyledText result;
    LittleEndianBytes in(record);
    int32_t textLength = 0;
    QByteArrayView textBytes;
    // A negative length, or one longer than the record, gives no runs at all.
    if (!in.i32(textLength) || !in.take(textLength, textBytes)) {
        return result;
    }
    // Run lengths count characters, not UTF-16 units: a character outside the basic plane counts one.
    const QList<uint> remaining = QString::fromUtf8(textBytes).toUcs4();
    qsizetype next = 0;
    while (!in.atEnd()) {
        StyledRun run;
        uint16_t runLength = 0;
        // A cut-off entry ends the list; runs read before it are kept.
        if (!readRunStyle(in, run) || !in.u16(runLength)) {
            break;
        }
        // A run longer than the text left takes what is left: with "héllo" (5 characters) and
        // lengths 2 and 10, the runs get "hé" and "llo", and any later run gets empty text;
        // characters no run reaches are dropped.
        const qsizetype take = std::min<qsizetype>(runLength, remaining.size() - next);
        run.text = QString::fromUcs4(reinterpret_cast<const char32_t*>(remaining.constData() + next), take);
        next += take;
        result.runs.push_back(std::move(run));
    }
    return result;
}
