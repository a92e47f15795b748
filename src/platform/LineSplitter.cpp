/*
 * Gathers into one vector the line views that forEachLine finds.
 */
#include "platform/LineSplitter.h"

std::vector<QByteArrayView> splitLines(QByteArrayView text) {
    std::vector<QByteArrayView> lines;
    forEachLine(text, [&lines](QByteArrayView line) { lines.push_back(line); });
    return lines;
}
