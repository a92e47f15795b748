#pragma once

#include <QByteArray>
#include <QByteArrayView>

class QIODevice;

// Hands out the lines of a text one at a time, reading a file through a small buffer
// rather than whole, so that a test of a long file costs only the lines it looks at.
// LF, CR LF and a lone CR all end a line; the line end is not part of the line.
//
// A line longer than `longestLine` bytes comes back cut to that length (LastLineCut()
// tells), and the rest of it is skipped unread into memory: no line any reader looks
// for is that long, and a file without line ends must not fill memory.
class LineStream {
public:
    // What a line end at the very end of the text gives: an empty last line (as the
    // legacy text file reader serves it), or nothing (as a text stream does).
    enum class FinalLineEnd { GivesEmptyLine, GivesNothing };
    static constexpr qsizetype kLongestLine = 64 * 1024;
    static constexpr qint64 kBlockSize = 64 * 1024;

    // Over bytes held in memory, which must outlive the stream.
    LineStream(QByteArrayView text, FinalLineEnd rule);
    // Over an open device, read from its current position in blocks of `blockSize`.
    LineStream(QIODevice& device, FinalLineEnd rule, qsizetype longestLine = kLongestLine,
               qint64 blockSize = kBlockSize);
    LineStream(const LineStream&) = delete;
    LineStream& operator=(const LineStream&) = delete;

    // True once every line has been read.
    bool AtEnd() const;
    // The next line, valid until the next call; empty at the end.
    QByteArrayView ReadLine();
    bool LastLineCut() const { return mLastCut; }

private:
    // Appends the next block of the device; false once there is no more (a device
    // that fails to read, a file shortened meanwhile, ends there).
    bool Fill();
    // Drops the bytes already handed out, keeping the unread ones.
    void Compact();
    // The end of the line that starts at mStart, reading more as needed; -1 when the
    // line grows past the longest line first.
    qsizetype FindLineEnd();
    void SkipRestOfLine();
    // Copies `length` bytes from mStart into the line handed out.
    void Keep(qsizetype length);
    // Moves past the line end at `end` (one or two bytes).
    void StepOver(qsizetype end);

    QIODevice* mDevice = nullptr;
    FinalLineEnd mRule;
    qsizetype mLongestLine;
    qint64 mBlockSize = kBlockSize;
    QByteArray mBuffer;
    qsizetype mStart = 0;
    QByteArray mLine;
    bool mDeviceDone = true;
    bool mLastCut = false;
    // The text read so far ends with a line end whose empty last line is still owed.
    bool mEmptyLineOwed = false;
};
