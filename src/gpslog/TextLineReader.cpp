/*
 * Splits a byte text into lines by searching ahead for the next LF and the next CR separately and
 * cutting at whichever comes first. The two cached positions let each ReadLine resume those
 * searches.
 */
#include "gpslog/TextLineReader.h"

#include <algorithm>
#include <cstring>

qsizetype TextLineReader::Next(char c, qsizetype& cached) const {
    // A cached match behind the position is stale, while one at or past it is still the first
    // match, so only a stale one is searched again.
    if (cached < mPosition) {
        const char* from = mText.data() + mPosition;
        const auto* found = static_cast<const char*>(std::memchr(from, c, size_t(mText.size() - mPosition)));
        cached = found ? found - mText.data() : mText.size();
    }
    return cached;
}

QByteArrayView TextLineReader::ReadLine() {
    const qsizetype start = mPosition;
    const qsizetype size = mText.size();
    if (start >= size) {
        return {};
    }
    // With neither byte left, both positions equal the text's size, so the last line runs to the
    // end.
    const qsizetype end = std::min(Next('\n', mNextLF), Next('\r', mNextCR));
    mPosition = end;
    if (end < size) {
        const char* data = mText.data();
        mPosition += data[end] == '\r' && end + 1 < size && data[end + 1] == '\n' ? 2 : 1;
    }
    return mText.sliced(start, end - start);
}
