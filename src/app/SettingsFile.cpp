#include "app/SettingsFile.h"

#include "core/XMLDocumentToFormattedString.h"
#include "core/XmlDocument.h"
#include "platform/RuntimeException.h"
#include "platform/SafeSave.h"

#include <QFile>

namespace {

void keepDamagedCopy(const FolderItem& file, const QByteArray& text) {
    saveFileAtomically(file.AbsolutePath() + QStringLiteral(".bad"), text);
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
    return saveFileAtomically(file.AbsolutePath(), text);
}

} // namespace SettingsFile
