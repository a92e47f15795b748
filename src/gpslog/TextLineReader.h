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
    QByteArrayView mText;
    qsizetype mPosition = 0;
};
