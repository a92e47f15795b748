#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <vector>

// Splits legacy text into lines, accepting LF, CR LF and a lone CR as line ends.
// A final line without an end is kept; a text that ends with a line end gives no
// empty line after it. The views point into `text`, which must outlive them.
std::vector<QByteArrayView> splitLines(QByteArrayView text);

// Calls `onLine` for each line without building a list (for large files).
template <typename OnLine> void forEachLine(QByteArrayView text, OnLine&& onLine) {
    const char* p = text.data();
    const char* end = p + text.size();
    const char* lineStart = p;
    while (p < end) {
        const char c = *p;
        if (c == '\n' || c == '\r') {
            onLine(QByteArrayView(lineStart, p - lineStart));
            if (c == '\r' && p + 1 < end && p[1] == '\n') {
                ++p;
            }
            lineStart = ++p;
        } else {
            ++p;
        }
    }
    if (lineStart < end) {
        onLine(QByteArrayView(lineStart, end - lineStart));
    }
}
