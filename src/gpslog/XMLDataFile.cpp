/*
 * Keeps one session's fields and numbered entries in a single dictionary, reads it from XML
 * through the given rules and pairs, and writes it back in one of three ways. With `safe` set, the
 * whole text goes through an atomic save. Otherwise the formatted text overwrites the existing
 * file from its first differing byte. When CanAppendTo finds the file as this object left it and
 * no field changed since (mRevision), only the new entries and the remembered closing tail are
 * written at the remembered offset. Each successful write updates mWritten, and any failure clears
 * it, so the next write is a full one.
 */
#include "gpslog/XMLDataFile.h"

#include "core/XMLDocumentToFormattedString.h"
#include "core/XmlDictionaryExt.h"
#include "core/XmlDocument.h"
#include "platform/RegularFile.h"
#include "platform/SafeSave.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <algorithm>

namespace {

const QString kTitleKey = QStringLiteral("sessionTitle");
const QString kDateKey = QStringLiteral("sessionDate");
const QString kRateKey = QStringLiteral("samplesPerSecond");
const QString kMaxRPMKey = QStringLiteral("maxRPM");
const QString kEntriesKey = QStringLiteral("entries");

// The start of the line that closes the entries element, or -1 when the text has none.
qsizetype entriesCloseLine(QByteArrayView text) {
    const qsizetype close = text.lastIndexOf(QByteArrayView("</entries>"));
    if (close < 0) {
        return -1;
    }
    // The closing tag's line starts just after the newline before it, so its indentation belongs
    // to the tail: in "...\n  </entries>\n</root>" the result points at the two spaces. With no
    // newline before the tag, -1 + 1 gives 0.
    return text.first(close).lastIndexOf('\n') + 1;
}

// Writes `bytes` at `position` and cuts the file to `length`; true when the file
// then has exactly that length.
bool writeTail(QFile& file, qint64 position, QByteArrayView bytes, qint64 length) {
    if (!file.seek(position)) {
        return false;
    }
    if (!bytes.isEmpty() && file.write(bytes.data(), bytes.size()) != bytes.size()) {
        return false;
    }
    if (!file.flush()) {
        return false;
    }
    // A cut is needed when the old file was longer than the new text; the final check confirms the
    // length either way.
    if (file.size() != length && !file.resize(length)) {
        return false;
    }
    return file.size() == length;
}

} // namespace

// Starts with an empty dictionary, so setters and AddEntry can store into it before any file is
// read.
XMLDataFile::XMLDataFile() : data(Dictionary::Create()) {}

XMLDataFile::XMLDataFile(const FolderItem& file, const std::vector<XMLKeys>& rules,
                         const std::vector<Pair>& pairs)
    : XMLDataFile() {
    ReadFile(file, rules, pairs);
}

DictionaryPtr XMLDataFile::Entries() const {
    return data->Lookup(kEntriesKey).toDictionary();
}

void XMLDataFile::Changed() {
    ++mRevision;
}

// Does not call Changed: while only entries are added, an incremental append stays possible.
void XMLDataFile::AddEntry(const Dictionary& entry) {
    DictionaryPtr entries = Entries();
    if (!entries) {
        entries = Dictionary::Create();
        data->SetValue(kEntriesKey, entries);
    }
    // A new dictionary holds the entry, so keys later added to or removed from the caller's
    // dictionary do not reach the stored one.
    const DictionaryPtr copy = Dictionary::Create();
    for (int i = 0; i < entry.Count(); ++i) {
        copy->SetValue(entry.Key(i), entry.Value(i));
    }
    // The key is the current count, so indices stay dense while entries are only added: with three
    // entries stored, the next goes under "3".
    entries->SetValue(QString::number(entries->Count()), copy);
}

DictionaryPtr XMLDataFile::Entry(int32_t index, const QStringList& keys) const {
    const DictionaryPtr entries = Entries();
    const DictionaryPtr entry = entries ? entries->Lookup(QString::number(index)).toDictionary() : nullptr;
    if (!entry) {
        return nullptr;
    }
    const DictionaryPtr result = Dictionary::Create();
    for (const QString& key : keys) {
        if (entry->HasKey(key)) {
            result->SetValue(key, entry->Value(key));
        }
    }
    return result;
}

int32_t XMLDataFile::NumPoints() const {
    const DictionaryPtr entries = Entries();
    return entries ? entries->Count() : 0;
}

QString XMLDataFile::Title() const {
    return data->Value(kTitleKey).toString();
}

void XMLDataFile::Title(const QString& title) {
    data->SetValue(kTitleKey, title);
    Changed();
}

QDateTime XMLDataFile::SessionDate() const {
    return data->Value(kDateKey).toDate();
}

void XMLDataFile::SessionDate(const QDateTime& date) {
    data->SetValue(kDateKey, date);
    Changed();
}

int32_t XMLDataFile::SamplesPerSecond() const {
    return data->Value(kRateKey).toInt32();
}

void XMLDataFile::SamplesPerSecond(int32_t samplesPerSecond) {
    data->SetValue(kRateKey, samplesPerSecond);
    Changed();
}

int32_t XMLDataFile::MaxRPM() const {
    // Lookup with a default gives 0 for content without maxRPM, unlike the other getters.
    return data->Lookup(kMaxRPMKey, 0).toInt32();
}

void XMLDataFile::MaxRPM(int32_t maxRPM) {
    data->SetValue(kMaxRPMKey, maxRPM);
    Changed();
}

bool XMLDataFile::ReadFile(const FolderItem& file, const std::vector<XMLKeys>& rules,
                           const std::vector<Pair>& pairs) {
    try {
        // Parsed as it is read, never mapped: a file that another program shortens
        // meanwhile ends the document early instead of faulting on a vanished page, and
        // a long file that is no recording stops at its first bytes.
        QFile device(file.AbsolutePath());
        // A null item fails here before anything is opened.
        if (file.IsNull() || !device.open(QIODevice::ReadOnly)) {
            return false;
        }
        QXmlStreamReader reader(&device);
        const DictionaryPtr content = XmlDictionaryExt::ToDictionary(reader, rules, pairs);
        // Like a text read whole, the document must end after its root element.
        while (!reader.atEnd()) {
            reader.readNext();
        }
        // Any parse error, including one found while draining past the root, rejects the file and
        // keeps the current content.
        if (reader.hasError()) {
            return false;
        }
        // Only these four keys are required; maxRPM may be absent.
        if (!content || !content->HasKey(kTitleKey) || !content->HasKey(kDateKey) ||
            !content->HasKey(kRateKey) || !content->HasKey(kEntriesKey)) {
            return false;
        }
        // The new revision keeps an earlier write record from allowing an append onto a file that
        // held other content.
        data = content;
        Changed();
        return true;
    } catch (...) {
        return false;
    }
}

QByteArray XMLDataFile::DocumentText(const Dictionary& content, const std::vector<XMLKeys>& rules,
                                     const std::vector<Pair>& pairs) const {
    XmlDocument document;
    XmlDictionaryExt::ToXmlNode(content, document, rules, pairs);
    return XMLDocumentToFormattedString::ToFormattedString(document);
}

// The printed lines of the entries from `first` on, exactly as they stand inside the
// whole document: they are printed in a document of their own and cut out of it.
QByteArray XMLDataFile::EntriesText(int32_t first, const std::vector<XMLKeys>& rules,
                                    const std::vector<Pair>& pairs) const {
    const DictionaryPtr entries = Entries();
    const DictionaryPtr added = Dictionary::Create();
    // Entries keep their original keys, so the cut-out text names them as the whole document
    // would.
    for (int32_t i = first; i < entries->Count(); ++i) {
        added->SetValue(entries->Key(i), entries->Value(i));
    }
    Dictionary holder;
    holder.SetValue(kEntriesKey, added);
    const QByteArray text = DocumentText(holder, rules, pairs);
    const qsizetype open = text.indexOf("<entries>");
    // The slice runs from the line after the opening tag to the start of the closing tag's line,
    // so only the added entries' lines and indentation remain.
    const qsizetype begin = text.indexOf('\n', open) + 1;
    return text.sliced(begin, entriesCloseLine(text) - begin);
}

bool XMLDataFile::CanAppendTo(const FolderItem& target) const {
    // Appending needs a record of a successful write to this very path, no field change since
    // then, at least one entry already in the file, a known closing-tag offset, and no fewer
    // entries now than were written.
    if (mWritten.path != target.AbsolutePath() || mWritten.revision != mRevision || mWritten.entryCount < 1 ||
        mWritten.entriesEnd < 0 || NumPoints() < mWritten.entryCount) {
        return false;
    }
    // Only a file that is still as this object left it.
    const QFileInfo info(target.AbsolutePath());
    // Size and modification time must equal the recorded ones; any other change to the file sends
    // the write back to a full rewrite.
    return info.exists() && info.size() == mWritten.size && info.lastModified() == mWritten.modified;
}

bool XMLDataFile::WriteDataToFile(const FolderItem& target, const std::vector<XMLKeys>& rules,
                                  const std::vector<Pair>& pairs, bool safe) {
    bool written = false;
    // With `safe` set, the file is never appended to: it is always replaced whole through the
    // atomic save.
    if (!safe && CanAppendTo(target)) {
        written = AppendEntries(target, rules, pairs);
    } else {
        const QByteArray text = DocumentText(*data, rules, pairs);
        written = safe ? saveFileAtomically(target.AbsolutePath(), text) : WriteChangedBytes(target, text);
        if (written) {
            // Only a full write records its text here; AppendEntries updates mWritten itself.
            RememberWritten(target, text);
        }
    }
    if (!written) {
        // Forgetting the record after a failure makes the next write a full one instead of an
        // append onto a file in an unknown state.
        mWritten = {};
    }
    return written;
}

qsizetype XMLDataFile::CommonPrefixLength(QByteArrayView a, QByteArrayView b) {
    const qsizetype length = std::min(a.size(), b.size());
    // mismatch over the shorter length gives the first differing position: "abcd" and "abxy" give
    // 2, and "ab" and "abc" also give 2.
    return std::mismatch(a.begin(), a.begin() + length, b.begin()).first - a.begin();
}

bool XMLDataFile::WriteChangedBytes(const FolderItem& target, const QByteArray& text) {
    QFile file(target.AbsolutePath());
    if (!openRegularFileForWriting(file, QIODevice::ReadWrite)) {
        return false;
    }
    const QByteArray old = file.readAll();
    // Only bytes from the first difference on are written, then the file is cut. For example, with
    // an old file of 100 bytes and a new text of 90 bytes that differs from byte 80, 10 bytes are
    // written at 80 and the length becomes 90.
    const qsizetype start = CommonPrefixLength(old, text);
    return writeTail(file, start, QByteArrayView(text).sliced(start), text.size());
}

bool XMLDataFile::AppendEntries(const FolderItem& target, const std::vector<XMLKeys>& rules,
                                const std::vector<Pair>& pairs) {
    if (NumPoints() == mWritten.entryCount) {
        return true; // the file already says all there is
    }
    // The new entries' lines plus the remembered closing tail replace everything from the closing
    // tag's line on.
    const QByteArray added = EntriesText(mWritten.entryCount, rules, pairs) + mWritten.tail;
    QFile file(target.AbsolutePath());
    if (!openRegularFileForWriting(file, QIODevice::ReadWrite)) {
        return false;
    }
    // For example, entriesEnd 5000, 300 bytes of new entries and a 40-byte tail give a file of
    // 5340 bytes.
    const qint64 length = mWritten.entriesEnd + added.size();
    if (!writeTail(file, mWritten.entriesEnd, added, length)) {
        // A full disk stops the write part-way, over the closing tags: put the end back, so the file still
        // reads as the entries it held.
        file.close();
        QFile restore(target.AbsolutePath());
        if (openRegularFileForWriting(restore, QIODevice::ReadWrite | QIODevice::Unbuffered) &&
            restore.resize(mWritten.entriesEnd)) {
            writeTail(restore, mWritten.entriesEnd, mWritten.tail,
                      mWritten.entriesEnd + mWritten.tail.size());
        }
        // False even when the tail was put back, so WriteDataToFile clears mWritten and the next
        // write is a full one.
        return false;
    }
    file.close();
    // The next closing tag starts where the new entries end: 5340 - 40 = 5300 in the example
    // above.
    mWritten.entriesEnd = length - mWritten.tail.size();
    mWritten.entryCount = NumPoints();
    mWritten.size = length;
    // Read after close, so the time matches what CanAppendTo will compare next.
    mWritten.modified = QFileInfo(target.AbsolutePath()).lastModified();
    return true;
}

void XMLDataFile::RememberWritten(const FolderItem& target, const QByteArray& text) {
    mWritten.path = target.AbsolutePath();
    mWritten.size = text.size();
    mWritten.modified = QFileInfo(target.AbsolutePath()).lastModified();
    mWritten.entryCount = NumPoints();
    mWritten.revision = mRevision;
    // -1 when the text has no closing entries tag; CanAppendTo then refuses to append.
    mWritten.entriesEnd = entriesCloseLine(text);
    mWritten.tail = mWritten.entriesEnd < 0 ? QByteArray() : text.sliced(mWritten.entriesEnd);
}
