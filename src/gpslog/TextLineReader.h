#pragma once

#include <QByteArrayView>

// Hands out the lines of a text one at a time, as a text stream does: LF, CR LF and a
// lone CR all end a line, the line end is not part of the line, and the reader is at
// its end once the last line has been read (a final line end gives no empty line).
class TextLineReader {
public:
    explicit TextLineReader(QByteArrayView text) : mText(text) {}

    bool AtEnd() const { return mPosition >= mText.size(); }
    // The next line; empty at the end.
    QByteArrayView ReadLine();

private:
    // The first `c` at or after the position, or the end of the text. Each search
    // starts where the last one for the same byte stopped, so no byte is looked at
    // twice however the lines end.
    qsizetype Next(char c, qsizetype& cached) const;

    QByteArrayView mText;
    qsizetype mPosition = 0;
    qsizetype mNextLF = -1;
    qsizetype mNextCR = -1;
};
