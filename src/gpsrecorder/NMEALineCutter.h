#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

// Cuts the text a GPS receiver sends into lines. Only a CR LF pair ends a line (a lone CR or LF stays part of
// it), the pair may be split across chunks, and two pairs in a row give an empty line. The unfinished end is
// kept for the next chunk, but never grows without bound: a receiver at the wrong speed sends noise without
// line ends, and NMEA lines are at most 82 characters, so a longer unfinished end is cut to its last part.
class NMEALineCutter {
public:
    // An unfinished end longer than this is cut to kKeptOfUnfinished bytes.
    static constexpr qsizetype kMaxUnfinished = 4096;
    static constexpr qsizetype kKeptOfUnfinished = 1024;

    void append(QByteArrayView chunk) { mBuffer.append(chunk); }
    // The complete lines received so far, without their CR LF, oldest first.
    std::vector<QByteArray> takeLines();
    const QByteArray& unfinished() const { return mBuffer; }

private:
    QByteArray mBuffer;
};
