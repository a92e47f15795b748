#include "app/SettingsFile.h"

#include "core/XMLDocumentToFormattedString.h"
#include "core/XmlDocument.h"
#include "platform/RuntimeException.h"

#include <QFile>
#include <QSaveFile>

namespace {

// Replaces the file with text in one step; false, with the old file untouched, when any of it cannot be
// written. Qt 6.4's commit() does not notice a failure of the final flush (a full disk, say) and would put
// a truncated file in place, so the flush is checked here first.
bool replaceWith(const QString& path, const QByteArray& text) {
    QSaveFile output(path);
    if (!output.open(QIODevice::WriteOnly)) {
        return false;
    }
    if (output.write(text) != text.size() || !output.flush()) {
        output.cancelWriting();
    }
    return output.commit();
}

void keepDamagedCopy(const FolderItem& file, const QByteArray& text) {
    replaceWith(file.AbsolutePath() + QStringLiteral(".bad"), text);
}

} // namespace

namespace SettingsFile {

DictionaryPtr Load(const FolderItem& file, const XmlDictionaryExt::FolderItemResolutionDelegate& resolver) {
    QFile input(file.AbsolutePath());
    if (file.IsNull() || !input.open(QIODevice::ReadOnly)) {
        return nullptr;
    }
    const QByteArray text = input.readAll();
    try {
        return XmlDictionaryExt::ToDictionary(text, resolver);
    } catch (const RuntimeException&) {
        keepDamagedCopy(file, text);
        return nullptr;
    }
}

QByteArray Text(const Dictionary& dictionary) {
    XmlDocument document;
    XmlDictionaryExt::ToXmlNode(dictionary, document);
    return XMLDocumentToFormattedString::ToFormattedString(document);
}

bool WriteIfChanged(const FolderItem& file, const QByteArray& text) {
    QFile existing(file.AbsolutePath());
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == text) {
        return true;
    }
    existing.close();
    return replaceWith(file.AbsolutePath(), text);
}

} // namespace SettingsFile
