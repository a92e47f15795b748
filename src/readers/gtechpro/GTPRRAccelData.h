#pragma once

#include "readers/gtechpro/GTPAccelData.h"
#include "readers/gtechpro/GTPRRAccelDataEntry.h"

// Reads G-Tech Pro RR datafiles (".grr"), from a file or from in-memory data (the
// tutorial sessions): a start block, the session header with the device's mounting
// and g ranges, the session info block, then one checksummed block per sample.
class GTPRRAccelData : public GTPAccelData<GTPRRAccelDataEntry> {
public:
    // Reads one session from a stream that stands at the start of a datafile. Throws
    // DataException when the data cannot give a session.
    void LoadStream(const QString& name, QDataStream& stream);

    // The pitch factor of the session header, kept with the session; no g value uses it.
    int32_t PitchFactor() const { return mPitchFactor; }

protected:
    void LoadData(const QString& name, QDataStream& stream) override;
    void LoadFile(const FolderItem& file) override;
    bool SupportsBinaryStream() const override { return true; }
    bool TestData(QDataStream& stream) override;
    bool TestFile(const FolderItem& file, bool& cancelled) override;

private:
    void ReadHeader(const QByteArray& header);
    void ReadSamples(QDataStream& stream, int32_t count, const GTPRRRotator& rotator);

    int32_t mMaxLateralGRange = 2000;
    int32_t mMaxLongitudinalGRange = 2000;
    int32_t mPitchFactor = 20;
};
