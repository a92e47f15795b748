#pragma once

#include "data/AccelDataOf.h"
#include "gpslog/NMEADataEntry.h"

// The session data source of recorded GPS files (".gps"), recognised by content
// whatever the file's name. Every entry holds the speed the receiver measured: speed
// and distance come from it, as for an NMEA log, not from the g derived from its changes.
class NMEA_XMLAccelData : public AccelDataOf<NMEADataEntry> {
protected:
    bool HasLocationData() const override { return true; }
    bool HasMPHData() const override { return true; }
    void LoadFile(const FolderItem& file) override;
    bool SupportsBinaryStream() const override { return false; }
    // Never raises: an unreadable or foreign file is not a recording.
    bool TestFile(const FolderItem& file, bool& cancelled) override;
};
