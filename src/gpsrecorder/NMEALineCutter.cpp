/*
 * Splits the buffer at each CR LF and keeps only the unfinished tail for the next chunk.
 */
#include "gpsrecorder/NMEALineCutter.h"

std::vector<QByteArray> NMEALineCutter::takeLines() {
    std::vector<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype end = mBuffer.indexOf("\r\n"); end >= 0; end = mBuffer.indexOf("\r\n", start)) {
        lines.push_back(mBuffer.sliced(start, end - start));
        start = end + 2;
    }
    mBuffer.remove(0, start);
    // Example: a 5000-byte tail without CR LF drops 3976 bytes and keeps its last 1024.
    if (mBuffer.size() > kMaxUnfinished) {
        mBuffer.remove(0, mBuffer.size() - kKeptOfUnfinished);
    }
    return lines;
}
