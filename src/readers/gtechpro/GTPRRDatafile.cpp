/*
 * Turns each device block of a session into a length-prefixed record and writes the records, then
 * a fixed trailer, through a QSaveFile. WriteBlock queues blocks until SetSaveFolderItem has
 * opened the file. SetSaveFolderItem then flushes the queue at once, so records keep arrival
 * order. FinishSave writes what is still queued plus the trailer and commits, while CancelSave
 * drops the temporary file. Both clear the queue and the name, so the next session can name a new
 * file.
 */
#include "readers/gtechpro/GTPRRDatafile.h"

#include "core/FolderItemUtils.h"
#include "platform/RuntimeException.h"
#include "platform/SafeSave.h"

#include <QtEndian>

namespace {

constexpr uint16_t kSessionHeaderBlock = 2;
constexpr uint16_t kSessionInfoBlock = 3;
constexpr char kVersionText[] = "PASSVERSION2.0 RR";

void appendInt32(QByteArray& out, int32_t value) {
    char bytes[4];
    qToBigEndian<qint32>(value, bytes);
    out.append(bytes, 4);
}

void appendText(QByteArray& out, const QByteArray& text) {
    appendInt32(out, int32_t(text.size()));
    out.append(text);
}

// A block too short for the field reads as 0, so a one-byte block falls to RecordOf's default
// case.
uint16_t uint16At(const QByteArray& block, int offset) {
    if (block.size() < offset + 2) {
        return 0;
    }
    return qFromBigEndian<quint16>(block.constData() + offset);
}

// The notes the logger's own software kept with each session; the same for every file.
constexpr char kNotes[] = "Race Date: 0 2005  8:01:06 AM\r"
                          "Vehicle Name:\t\r"
                          "Vehicle weight:\t0 lbs\r"
                          "Engine redline:\t0 RPM\r"
                          "Fixed shiftpoint:\t0 RPM\r"
                          "Rollout:\t0 in, 0.00sec\r"
                          "Pitch Factor:\t0.9 deg/G\r"
                          "notes:\r";

} // namespace

QByteArray GTPRRDatafile::RecordOf(const QByteArray& block) {
    QByteArray record;
    const auto length = int32_t(block.size());
    switch (uint16At(block, 0)) {
    case kSessionHeaderBlock:
        // The length covers the block and the version text without its terminating NUL: a 40-byte
        // header block gets the prefix 57 (40 + 17).
        appendInt32(record, length + int32_t(sizeof kVersionText - 1));
        record.append(block).append(kVersionText);
        break;
    case kSessionInfoBlock:
        appendInt32(record, length);
        record.append(block);
        // The 16-bit field at offset 6 is written after the block, widened to an Int32, and is not
        // counted in the block's length prefix.
        appendInt32(record, uint16At(block, 6));
        break;
    default:
        appendInt32(record, length);
        record.append(block);
        break;
    }
    return record;
}

QByteArray GTPRRDatafile::Trailer(int32_t sampleBlockCount) {
    const QByteArray mark("\x40\x54\x60", 3);
    auto zeros = [](int count) { return QByteArray(count, '\0'); };
    QByteArray t;
    // Texts in the trailer are length-prefixed like the records; the bytes between them are fixed,
    // and only sampleBlockCount varies from file to file.
    appendText(t, kNotes);
    t.append('\x01');
    appendInt32(t, 3);
    appendText(t, "Warmup Period");
    t.append(zeros(24));
    appendText(t, "Warmup Period");
    t.append(zeros(9));
    appendText(t, "Entire Session");
    t.append(zeros(8)).append(mark).append(zeros(5)).append(mark).append(zeros(12));
    t.append('\x01').append(zeros(2)).append("\x06\x5D\x01", 3);
    appendText(t, "Cooldown Period");
    t.append(mark).append(zeros(5)).append(mark).append(zeros(13));
    appendText(t, "Data after finish");
    appendInt32(t, sampleBlockCount);
    appendInt32(t, sampleBlockCount);
    t.append('\0');
    return t;
}

void GTPRRDatafile::WriteBlock(const QByteArray& block) {
    // Once the file is open every queued block has already been flushed, so writing straight to
    // disk keeps the order.
    if (mSaveStream) {
        WriteDataBlockToDisk(block);
    } else {
        mDatablockQueue.push_back(block);
    }
}

void GTPRRDatafile::SetSaveFolderItem(const FolderItem& file) {
    if (file.IsNull()) {
        throw NilObjectException(QStringLiteral("No file was given for the datafile."));
    }
    // Only the first name of a session counts until FinishSave or CancelSave clears it; the name
    // is kept even when opening fails, and such a session then keeps queueing until it ends.
    if (!mSaveItem.IsNull()) {
        return;
    }
    // An existing file is not overwritten; the name FolderItemUtils::MakeUnique gives for it is
    // used instead.
    mSaveItem = file.Exists() ? FolderItemUtils::MakeUnique(file) : file;
    auto stream = std::make_unique<QSaveFile>(mSaveItem.AbsolutePath());
    if (openSaveFile(*stream)) {
        mSaveStream = std::move(stream);
        FlushQueue();
    }
}

FolderItem GTPRRDatafile::FinishSave(int32_t sampleBlockCount) {
    FlushQueue();
    FolderItem written;
    if (mSaveStream) {
        mSaveStream->write(Trailer(sampleBlockCount));
        // A failed commit leaves `written` nil, which tells the caller that no file was written.
        if (commitSaveFile(*mSaveStream)) {
            written = mSaveItem;
        }
        mSaveStream.reset();
    }
    mDatablockQueue.clear();
    mSaveItem = FolderItem();
    return written;
}

void GTPRRDatafile::CancelSave() {
    if (mSaveStream) {
        mSaveStream->cancelWriting();
        mSaveStream.reset();
    }
    mSaveItem = FolderItem();
    mDatablockQueue.clear();
}

void GTPRRDatafile::FlushQueue() {
    if (mSaveStream) {
        for (const QByteArray& block : mDatablockQueue) {
            WriteDataBlockToDisk(block);
        }
        mDatablockQueue.clear();
    }
}

void GTPRRDatafile::WriteDataBlockToDisk(const QByteArray& block) {
    if (mSaveStream) {
        mSaveStream->write(RecordOf(block));
    }
}
