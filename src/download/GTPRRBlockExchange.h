#pragma once

#include "core/Buffer.h"
#include "platform/FolderItem.h"

#include <QByteArrayView>
#include <QString>
#include <cstdint>

class GTPRRDatafileIntf;
class GTPRRExchangeHost;

// The serial block exchange with a G-Tech Pro RR logger, as a plain object driven by what arrives on the
// port and by the reply timer firing; it never waits and owns no timer, so tests step time themselves.
//
// The logger sends numbered blocks, each ending in a CRC-8 byte; the block number alone gives a block's
// length. Every block but the end block is answered: '+' accepts it (the logger sends the next), '-' asks
// for it again. Accepted blocks go to the datafile writer, one file per session; the end block finishes
// the file. The exchange never stalls: while bytes wait unused, the reply timer runs, and when it fires
// the receive buffer is dropped and '-' asks the logger to send again. A logger that stays silent through
// several such retries once the download is under way ends the exchange with a message.
class GTPRRBlockExchange {
public:
    // Milliseconds the logger has to answer a '+' and a '-'.
    static constexpr int32_t kAckTimeout = 10000;
    static constexpr int32_t kNakTimeout = 2000;
    // Reply timeouts in a row, with no block accepted, after which a started download is given up.
    static constexpr int kMaxSilentTimeouts = 5;

    // Block lengths on the link, block number and checksum included.
    static int32_t BlockLength(uint16_t blockNumber);

    GTPRRBlockExchange(GTPRRExchangeHost& host, GTPRRDatafileIntf& writer);

    // The port has just been opened: ask the logger to start.
    void PortOpened();
    // Bytes arrived on the port.
    void DataAvailable(QByteArrayView bytes);
    // The reply timer fired: drop what waits and ask again.
    void ReplyTimedOut();
    // The host's answer to NameSessionFile: the file the session is written to (never nil).
    void SessionFileNamed(const FolderItem& file);
    // Stops for good: the reply timer off, the current session's file dropped, later data ignored.
    void Stop();

    bool IsStopped() const { return mStopped; }
    bool IsComplete() const { return mComplete; }
    bool IsInSession() const { return mLastBlockSeen != 0; }
    int32_t RemainingDataSessions() const { return mRemainingDataSessions; }
    int32_t BufferedBytes() const { return mDataBuffer.Size(); }

private:
    void HandleIncomingData();
    // Handles the end block at the head of the buffer; false when handling must stop.
    bool HandleEndBlock();
    void HandleBlock(const QByteArray& block, uint16_t blockNumber);
    void Ack_Block(uint16_t blockNumber);
    void Nak_Block();
    void Fail(const QString& message);
    // Bytes that wait unused would otherwise wait for good: the reply timer brings the logger back.
    void ArmWhileBytesWait();

    GTPRRExchangeHost& mHost;
    GTPRRDatafileIntf& mFileSaver;
    Buffer mDataBuffer;
    int32_t mLastBlockSeen = 0;
    int32_t mNumDataBlocks = 0;
    int32_t mAnnouncedBlocks = 0;
    int32_t mReceivedBlocks = 0;
    int32_t mRemainingDataSessions = 0;
    FolderItem mSessionFile;
    bool mAwaitingName = false;
    bool mNamingInCall = false;
    bool mArrivedWhileNaming = false;
    bool mStarted = false;
    bool mComplete = false;
    bool mStopped = false;
    int mSilentTimeouts = 0;
};
