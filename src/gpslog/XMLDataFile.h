#pragma once

#include "core/XMLKeys.h"
#include "platform/Dictionary.h"
#include "platform/FolderItem.h"
#include "platform/Pair.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <cstdint>
#include <vector>

// The base of the program's XML sample files: one session's title, start date,
// sample rate, optional maximum RPM and numbered entries, kept in one dictionary in
// the XML dictionary format. A subclass supplies the rename rules and container
// pairs that give the file its element names.
//
// Entries keep the order in which they were added, in memory and in the file. The
// incremental write rewrites a file only from its first changed byte; while only
// entries were added since this object last wrote the file, it writes just the new
// entries and the closing tags, at a cost in proportion to what was added.
class XMLDataFile {
public:
    XMLDataFile();
    // Reads the file; a file that fails to read leaves the content empty.
    XMLDataFile(const FolderItem& file, const std::vector<XMLKeys>& rules, const std::vector<Pair>& pairs);
    virtual ~XMLDataFile() = default;
    // The content is one shared dictionary: a copy would change the original.
    XMLDataFile(const XMLDataFile&) = delete;
    XMLDataFile& operator=(const XMLDataFile&) = delete;
    XMLDataFile(XMLDataFile&&) = default;
    XMLDataFile& operator=(XMLDataFile&&) = default;

    // Stores a copy of the entry under the next index ("0", "1", ...).
    void AddEntry(const Dictionary& entry);
    // The values of entry `index` under those of `keys` that it has; null when there
    // is no such entry.
    DictionaryPtr Entry(int32_t index, const QStringList& keys) const;
    int32_t NumPoints() const;

    // Title, SessionDate and SamplesPerSecond raise KeyNotFoundException while unset.
    QString Title() const;
    void Title(const QString& title);
    QDateTime SessionDate() const;
    void SessionDate(const QDateTime& date);
    int32_t SamplesPerSecond() const;
    void SamplesPerSecond(int32_t samplesPerSecond);
    // 0 while unset.
    int32_t MaxRPM() const;
    void MaxRPM(int32_t maxRPM);

    // Writes the content to the target: `safe` through a temporary file beside it that
    // replaces it only once complete, otherwise by rewriting the existing file from the
    // first changed byte (and cutting it to the new length). True on success.
    bool WriteDataToFile(const FolderItem& target, const std::vector<XMLKeys>& rules,
                         const std::vector<Pair>& pairs, bool safe);

    // The length of the longest common prefix of the two texts.
    static qsizetype CommonPrefixLength(QByteArrayView a, QByteArrayView b);

protected:
    // Replaces the content with the file's when it has a title, a start date, a rate and
    // entries. Never raises: false for a file that is missing, unreadable or not one.
    bool ReadFile(const FolderItem& file, const std::vector<XMLKeys>& rules, const std::vector<Pair>& pairs);

private:
    // What the last write left in its target, so that the next incremental write to the
    // same, unchanged file can append the new entries after the ones it holds.
    struct WrittenFile {
        QString path;
        qint64 size = -1;
        QDateTime modified;
        int32_t entryCount = 0;
        quint64 revision = 0;
        qsizetype entriesEnd = -1; // where the closing tag of the entries begins
        QByteArray tail;           // the text from there to the end
    };

    DictionaryPtr Entries() const;
    void Changed();
    QByteArray DocumentText(const Dictionary& content, const std::vector<XMLKeys>& rules,
                            const std::vector<Pair>& pairs) const;
    QByteArray EntriesText(int32_t first, const std::vector<XMLKeys>& rules,
                           const std::vector<Pair>& pairs) const;
    bool CanAppendTo(const FolderItem& target) const;
    bool WriteChangedBytes(const FolderItem& target, const QByteArray& text);
    bool AppendEntries(const FolderItem& target, const std::vector<XMLKeys>& rules,
                       const std::vector<Pair>& pairs);
    void RememberWritten(const FolderItem& target, const QByteArray& text);

    DictionaryPtr data;
    // Counts changes other than added entries; an append is valid only while it stands.
    quint64 mRevision = 0;
    WrittenFile mWritten;
};
