#include "core/LineStream.h"

#include "core/ByteScan.h"

#include <QIODevice>

#include <cstring>

namespace {

bool isLineEnd(char c) {
    return c == '\n' || c == '\r';
}

} // namespace

LineStream::LineStream(QByteArrayView text, FinalLineEnd rule)
    : mRule(rule), mLongestLine(text.size()), mBuffer(QByteArray::fromRawData(text.data(), text.size())) {}

LineStream::LineStream(QIODevice& device, FinalLineEnd rule, qsizetype longestLine, qint64 blockSize)
    : mDevice(&device), mRule(rule), mLongestLine(longestLine), mBlockSize(qMax<qint64>(blockSize, 1)),
      mDeviceDone(false) {
    Fill();
}

bool LineStream::AtEnd() const {
    return mStart >= mBuffer.size() && mDeviceDone && !mEmptyLineOwed;
}

bool LineStream::Fill() {
    if (mDeviceDone) {
        return false;
    }
    const qsizetype size = mBuffer.size();
    mBuffer.resize(size + mBlockSize);
    const qint64 got = mDevice->read(mBuffer.data() + size, mBlockSize);
    mBuffer.resize(size + qMax<qint64>(got, 0));
    if (got <= 0) {
        mDeviceDone = true;
        return false;
    }
    return true;
}

void LineStream::Compact() {
    if (mDevice && mStart > 0) {
        mBuffer.remove(0, mStart);
        mStart = 0;
    }
}

qsizetype LineStream::FindLineEnd() {
    qsizetype scan = mStart;
    for (;;) {
        scan = ByteScan::FindLineEnd(mBuffer, scan);
        // A CR at the end of the buffer may be the first half of a CR LF.
        // Read through at(): a writable access would copy text held in place (fromRawData) whole.
        if (scan < mBuffer.size() && !(mBuffer.at(scan) == '\r' && scan + 1 == mBuffer.size() && !mDeviceDone)) {
            return scan;
        }
        if (scan - mStart > mLongestLine) {
            return -1;
        }
        const qsizetype scanned = scan - mStart;
        Compact();
        scan = mStart + scanned;
        // At the device's end a CR held back above is a line end after all.
        if (!Fill() && scan >= mBuffer.size()) {
            return mBuffer.size();
        }
    }
}

void LineStream::StepOver(qsizetype end) {
    mStart = end;
    if (end < mBuffer.size()) {
        mStart += mBuffer.at(end) == '\r' && end + 1 < mBuffer.size() && mBuffer.at(end + 1) == '\n' ? 2 : 1;
        // The last line end of the text owes an empty line under the legacy rule.
        mEmptyLineOwed = mRule == FinalLineEnd::GivesEmptyLine;
    }
}

void LineStream::SkipRestOfLine() {
    for (;;) {
        const char* data = mBuffer.constData();
        for (qsizetype i = mStart; i < mBuffer.size(); ++i) {
            if (isLineEnd(data[i])) {
                if (data[i] == '\r' && i + 1 == mBuffer.size() && !mDeviceDone) {
                    mStart = i;
                    Compact();
                    Fill();
                    StepOver(0);
                    return;
                }
                StepOver(i);
                return;
            }
        }
        mStart = mBuffer.size();
        Compact();
        if (!Fill()) {
            return;
        }
    }
}

void LineStream::Keep(qsizetype length) {
    // Into the same storage line after line: no allocation per line.
    mLine.resize(length);
    std::memcpy(mLine.data(), mBuffer.constData() + mStart, size_t(length));
}

QByteArrayView LineStream::ReadLine() {
    mLastCut = false;
    if (mStart >= mBuffer.size() && mDevice && !mDeviceDone) {
        Compact();
        Fill();
    }
    if (mStart >= mBuffer.size()) {
        mEmptyLineOwed = false;
        return {};
    }
    mEmptyLineOwed = false;
    const qsizetype end = FindLineEnd();
    if (!mDevice) {
        const QByteArrayView line = QByteArrayView(mBuffer).sliced(mStart, end - mStart);
        StepOver(end);
        return line;
    }
    mLastCut = end < 0 || end - mStart > mLongestLine;
    Keep(mLastCut ? mLongestLine : end - mStart);
    if (end < 0) {
        SkipRestOfLine();
    } else {
        StepOver(end);
    }
    // Knowing whether a line follows may take the next block; the line is held apart,
    // so reading it cannot move the bytes under the returned view.
    if (mStart >= mBuffer.size() && !mDeviceDone) {
        Compact();
        Fill();
    }
    return mLine;
}
