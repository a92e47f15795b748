#pragma once

#include "platform/FolderItem.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

// What the G-Tech Pro RR download needs of a datafile writer: it hands over every
// device block of a session in arrival order, names the target file once it is known,
// and finishes (or cancels) the file when the session ends.
class GTPRRDatafileIntf {
public:
    virtual ~GTPRRDatafileIntf() = default;

    // Drops the current session: its file, if one was started, and the queued blocks.
    virtual void CancelSave() = 0;
    // Writes what is still queued and the trailer (which records sampleBlockCount) and
    // closes the file. Returns the file written, or a nil item when no file was written.
    virtual FolderItem FinishSave(int32_t sampleBlockCount) = 0;
    // The extension the download gives the file names it builds, ".grr".
    virtual QString GetExtension() const = 0;
    // Names the current session's file (once per session; later calls are ignored).
    virtual void SetSaveFolderItem(const FolderItem& file) = 0;
    // One complete device block: block number, body, checksum byte.
    virtual void WriteBlock(const QByteArray& block) = 0;
};
