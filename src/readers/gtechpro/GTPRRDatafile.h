#pragma once

#include "readers/gtechpro/GTPRRDatafileIntf.h"

#include <QSaveFile>
#include <memory>
#include <vector>

// Writes G-Tech Pro RR datafiles (".grr"): every device block as an Int32 length and
// its bytes, the version text "PASSVERSION2.0 RR" after the session header, the sample
// count after the session info block, and a fixed trailer. Blocks that arrive before
// the file is named are queued. The file is written to a temporary file beside the
// target and takes the target's place only when it is complete, so a cancelled or
// failed session leaves no partial file.
class GTPRRDatafile : public GTPRRDatafileIntf {
public:
    void CancelSave() override;
    FolderItem FinishSave(int32_t sampleBlockCount) override;
    QString GetExtension() const override { return QStringLiteral(".grr"); }
    void SetSaveFolderItem(const FolderItem& file) override;
    void WriteBlock(const QByteArray& block) override;

    // The bytes stored for one device block.
    static QByteArray RecordOf(const QByteArray& block);
    // The trailer that ends every file.
    static QByteArray Trailer(int32_t sampleBlockCount);

private:
    void FlushQueue();
    void WriteDataBlockToDisk(const QByteArray& block);

    std::vector<QByteArray> mDatablockQueue;
    FolderItem mSaveItem;
    std::unique_ptr<QSaveFile> mSaveStream;
};
