/*
 * Parses the logger's numbered blocks out of a receive buffer, answers each with '+' or '-', and
 * hands accepted blocks to the datafile writer and the host. DataAvailable feeds the buffer;
 * HandleIncomingData checks length, order and checksum; HandleBlock acts by block number; the end
 * block closes the session's file. A session header pauses parsing until SessionFileNamed supplies
 * the file.
 */
#include "download/GTPRRBlockExchange.h"

#include "core/CRC8.h"
#include "download/GTPRRExchangeHost.h"
#include "readers/gtechpro/GTPRRDatafileIntf.h"

#include <QtEndian>

#include <utility>

namespace {

constexpr uint16_t kEndBlock = 0;
constexpr uint16_t kStartBlock = 1;
constexpr uint16_t kSessionHeaderBlock = 2;
constexpr uint16_t kSessionInfoBlock = 3;

// Reads a big-endian 16-bit value; the caller keeps offset + 2 within the block.
uint16_t uint16At(const QByteArray& block, int offset) {
    return qFromBigEndian<quint16>(block.constData() + offset);
}

// The CRC-8 covers every byte but the last, which must equal it.
bool checksumMatches(const QByteArray& block) {
    return CRC8::OneWireMB(block, int32_t(block.size() - 1)) == uint8_t(block.back());
}

} // namespace

// Any number other than the four named ones is taken as a sample block.
int32_t GTPRRBlockExchange::BlockLength(uint16_t blockNumber) {
    switch (blockNumber) {
    case kEndBlock:
        return 16;
    case kStartBlock:
        return 5;
    case kSessionHeaderBlock:
        return 259;
    case kSessionInfoBlock:
        return 11;
    default:
        return 13;
    }
}

GTPRRBlockExchange::GTPRRBlockExchange(GTPRRExchangeHost& host, GTPRRDatafileIntf& writer)
    : mHost(host), mFileSaver(writer) {}

void GTPRRBlockExchange::PortOpened() {
    mDataBuffer.Clear();
    Nak_Block();
}

void GTPRRBlockExchange::DataAvailable(QByteArrayView bytes) {
    if (mStopped) {
        return;
    }
    // Any arrival stops the timer; Ack_Block or ArmWhileBytesWait starts it again as needed.
    mHost.ClearTimeout();
    mDataBuffer.Append(bytes);
    if (mAwaitingName) {
        // The file's name is still being asked for: what arrives waits until it is known.
        mArrivedWhileNaming = true;
        return;
    }
    HandleIncomingData();
    ArmWhileBytesWait();
}

void GTPRRBlockExchange::ReplyTimedOut() {
    if (mStopped || mComplete || mAwaitingName) {
        return;
    }
    // Before the first accepted block, timeouts retry without limit; after it, the fifth in a row
    // with no block accepted stops the download.
    if (mStarted && ++mSilentTimeouts >= kMaxSilentTimeouts) {
        Fail(QStringLiteral("The GTechPro RR stopped answering, so the download was stopped. The sessions "
                            "downloaded before were kept."));
        return;
    }
    mDataBuffer.Clear();
    Nak_Block();
}

void GTPRRBlockExchange::SessionFileNamed(const FolderItem& file) {
    if (mStopped || !mAwaitingName) {
        return;
    }
    mSessionFile = file;
    mFileSaver.SetSaveFolderItem(file);
    mAwaitingName = false;
    // Named from inside NameSessionFile: HandleBlock is still on the stack and the ack timer set
    // by Ack_Block still runs, so nothing more is needed.
    if (mNamingInCall) {
        return;
    }
    if (std::exchange(mArrivedWhileNaming, false)) {
        HandleIncomingData();
        ArmWhileBytesWait();
    } else {
        mHost.ResetTimeout(kAckTimeout);
    }
}

void GTPRRBlockExchange::Stop() {
    if (mStopped) {
        return;
    }
    mStopped = true;
    mAwaitingName = false;
    mHost.ClearTimeout();
    mFileSaver.CancelSave();
    mDataBuffer.Clear();
}

// At most one block other than end blocks is handled per arrival: the logger sends one block per reply.
void GTPRRBlockExchange::HandleIncomingData() {
    // The loop repeats only after an end block that leads into a further session. With 3 bytes
    // buffered and block number 3 at the head (length 11), it waits for more.
    while (!mStopped && !mAwaitingName && mDataBuffer.Size() >= 2) {
        const uint16_t blockNumber = mDataBuffer.UInt16Value(0);
        const int32_t length = BlockLength(blockNumber);
        if (mDataBuffer.Size() < length) {
            return;
        }
        if (blockNumber == kEndBlock) {
            if (HandleEndBlock()) {
                continue;
            }
            return;
        }
        // A block out of order stays in the buffer, so ArmWhileBytesWait arms the reply timer.
        const bool repeat = mLastBlockSeen != 0 && blockNumber == mLastBlockSeen;
        if (!repeat && blockNumber != mLastBlockSeen + 1) {
            return; // not the block expected: it waits, and the reply timer asks again
        }
        const QByteArray block = mDataBuffer.AsMemoryBlock(0, length);
        mDataBuffer.Remove(0, length);
        if (!checksumMatches(block)) {
            // The whole buffer is dropped, not only the bad block, before '-' asks again.
            mDataBuffer.Clear();
            Nak_Block();
        } else if (repeat) {
            // The logger did not hear our '+' and sent the block again: it is kept already.
            Ack_Block(blockNumber);
        } else {
            // Ack_Block runs first, so its ack timer is the one a session header then clears while
            // the user is asked.
            Ack_Block(blockNumber);
            HandleBlock(block, blockNumber);
        }
        return;
    }
}

bool GTPRRBlockExchange::HandleEndBlock() {
    // End blocks get no reply.
    mDataBuffer.Remove(0, BlockLength(kEndBlock));
    if (mNumDataBlocks != 0) {
        // Sample blocks are still due: the session goes on. A logger that has nothing more to send must not
        // leave it waiting for good, so the reply timer runs.
        mHost.ResetTimeout(kNakTimeout);
        return false;
    }
    const FolderItem written = mFileSaver.FinishSave(mAnnouncedBlocks);
    const FolderItem named = std::exchange(mSessionFile, FolderItem());
    mLastBlockSeen = 0;
    mNumDataBlocks = 0;
    mAnnouncedBlocks = 0;
    if (named.IsNull()) {
        return false; // no session was under way
    }
    if (written.IsNull()) {
        Fail(QStringLiteral("The session could not be written to \"%1\", so the download was stopped. Check "
                            "that the disk has room and that you may write to the folder.")
                 .arg(named.AbsolutePath()));
        return false;
    }
    // Three sessions remaining from the info block, this one included, drop to 2 here and parsing
    // goes on; at 0 the download is complete.
    --mRemainingDataSessions;
    mHost.SessionSaved(written, mRemainingDataSessions);
    if (mRemainingDataSessions > 0) {
        return true;
    }
    mComplete = true;
    mHost.ClearTimeout();
    return false;
}

void GTPRRBlockExchange::HandleBlock(const QByteArray& block, uint16_t blockNumber) {
    mFileSaver.WriteBlock(block);
    switch (blockNumber) {
    case kStartBlock:
        mHost.SessionStarted();
        break;
    case kSessionHeaderBlock:
        mAwaitingName = true;
        // mNamingInCall keeps an immediate SessionFileNamed from parsing again inside this call.
        mNamingInCall = true;
        mHost.NameSessionFile(block);
        mNamingInCall = false;
        if (mAwaitingName) {
            mHost.ClearTimeout(); // the user is being asked: the logger waits for us
        }
        break;
    case kSessionInfoBlock:
        // Both counts are read big-endian, at bytes 6 and 8 of the block.
        mNumDataBlocks = uint16At(block, 6);
        mAnnouncedBlocks = mNumDataBlocks;
        mReceivedBlocks = 0;
        mRemainingDataSessions = uint16At(block, 8);
        mHost.SessionAnnounced(mAnnouncedBlocks, mRemainingDataSessions);
        break;
    default:
        // Each sample block counts down the total the end block checks.
        --mNumDataBlocks;
        mHost.SampleBlockReceived(++mReceivedBlocks);
        break;
    }
}

void GTPRRBlockExchange::Ack_Block(uint16_t blockNumber) {
    mLastBlockSeen = blockNumber;
    mStarted = true;
    mSilentTimeouts = 0;
    mHost.SendReply('+');
    mHost.ResetTimeout(kAckTimeout);
}

void GTPRRBlockExchange::Nak_Block() {
    mHost.SendReply('-');
    mHost.ResetTimeout(kNakTimeout);
}

void GTPRRBlockExchange::Fail(const QString& message) {
    // Stopped before the host hears of it, so the host finds the exchange already stopped.
    Stop();
    mHost.ExchangeFailed(message);
}

void GTPRRBlockExchange::ArmWhileBytesWait() {
    if (!mStopped && !mComplete && !mAwaitingName && mDataBuffer.Size() > 0) {
        mHost.ResetTimeout(kNakTimeout);
    }
}
