#include "gpslog/TextLineReader.h"

QByteArrayView TextLineReader::ReadLine() {
    const qsizetype start = mPosition;
    const char* data = mText.data();
    const qsizetype size = mText.size();
    qsizetype end = start;
    while (end < size && data[end] != '\n' && data[end] != '\r') {
        ++end;
    }
    mPosition = end;
    if (mPosition < size) {
        mPosition += data[mPosition] == '\r' && mPosition + 1 < size && data[mPosition + 1] == '\n' ? 2 : 1;
    }
    return mText.sliced(start, end - start);
}
