#pragma once

#include "platform/FolderItem.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

// What the G-Tech Pro RR block exchange asks of the window that runs it: the port (one reply byte at a
// time), the reply timer, and what the user sees of each step. All calls come from the main thread, from
// inside the exchange's own methods.
class GTPRRExchangeHost {
public:
    virtual ~GTPRRExchangeHost() = default;

    // Writes one reply byte, '+' or '-', to the port.
    virtual void SendReply(char reply) = 0;
    // Makes the reply timer fire once, milliseconds from now (replacing a timer already running).
    virtual void ResetTimeout(int32_t milliseconds) = 0;
    virtual void ClearTimeout() = 0;

    // A session's start block was accepted.
    virtual void SessionStarted() = 0;
    // A session header block was accepted: the host names the session's file from it and answers with
    // GTPRRBlockExchange::SessionFileNamed, now or later (after asking the user), or stops the exchange.
    virtual void NameSessionFile(const QByteArray& headerBlock) = 0;
    // The session info block was accepted: the session's sample block count and the number of sessions
    // still to download, this one included.
    virtual void SessionAnnounced(int32_t sampleBlocks, int32_t sessionsRemaining) = 0;
    // A sample block was accepted; received counts them from the session's info block on.
    virtual void SampleBlockReceived(int32_t received) = 0;
    // A session's file was written whole; sessionsRemaining counts the sessions still to come.
    virtual void SessionSaved(const FolderItem& file, int32_t sessionsRemaining) = 0;
    // The exchange stopped for good (its current file dropped); message says why, for the user.
    virtual void ExchangeFailed(const QString& message) = 0;
};
