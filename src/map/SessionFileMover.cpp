#include "map/SessionFileMover.h"

#include "core/NotificationCenter.h"
#include "map/MapCanvas.h"
#include "map/MapProvider.h"
#include "platform/OpenableName.h"
#include "platform/Prompter.h"
#include "platform/RegularFile.h"
#include "platform/SafeSave.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>

#include <filesystem>
#include <system_error>

namespace {

// The system's own bytes: a name that is no UTF-8 is known to the system only by them.
std::filesystem::path nativePath(const FolderItem& item) {
    return std::filesystem::path(item.NativePath().toStdString());
}

// Copies the file next to the target and renames it over the target, then removes the
// source: the target is either the old one or the complete copy, never a part.
QString copyAcross(const FolderItem& from, const FolderItem& to) {
    const OpenableName openable(from);
    QFile source(openable.Item().AbsolutePath());
    if (!source.open(QIODevice::ReadOnly)) {
        return source.errorString();
    }
    QSaveFile target(to.AbsolutePath());
    QString whyNot;
    if (!openSaveFile(target, &whyNot)) {
        return whyNot;
    }
    while (!source.atEnd()) {
        const QByteArray block = source.read(1 << 20);
        if (block.isEmpty() && source.error() != QFileDevice::NoError) {
            target.cancelWriting();
            return source.errorString();
        }
        if (target.write(block) != block.size()) {
            target.cancelWriting();
            return target.errorString();
        }
    }
    if (!commitSaveFile(target, &whyNot)) {
        return whyNot;
    }
    if (!source.remove()) {
        return source.errorString();
    }
    return {};
}

} // namespace

QString SessionFileMover::MoveFile(const FolderItem& from, const FolderItem& to) {
    // The rename would replace a device or pipe chosen as the new name, and the copy would write into it.
    if (leadsToNonRegularFile(to.NativePath())) {
        return notARegularFile();
    }
    std::error_code error;
    // On one file system the rename replaces an existing target in one step.
    std::filesystem::rename(nativePath(from), nativePath(to), error);
    if (!error) {
        return {};
    }
    if (error == std::errc::cross_device_link) {
        return copyAcross(from, to);
    }
    return QString::fromStdString(error.message());
}

bool SessionFileMover::IsOpenInAnyWindow(const FolderItem& file) {
    const QString path = file.AbsolutePath();
    for (QWidget* top : QApplication::topLevelWidgets()) {
        QList<MapCanvas*> maps = top->findChildren<MapCanvas*>();
        if (auto* map = qobject_cast<MapCanvas*>(top)) {
            maps.append(map);
        }
        for (MapCanvas* map : maps) {
            if (map->Provider() && map->Provider()->MapProviderGetSessionFile(*map).AbsolutePath() == path) {
                return true;
            }
        }
    }
    return false;
}

Value SessionFileMover::MapValue(MapCanvas& map) {
    // The map belongs to its window: the value only points at it.
    return Value::fromObject(std::shared_ptr<MapCanvas>(std::shared_ptr<void>(), &map));
}

MapCanvas* SessionFileMover::MovedMap(const DictionaryPtr& information) {
    return information ? information->Lookup(NotificationCenter::kFileMovedMap).toObject<MapCanvas>().get()
                       : nullptr;
}

bool SessionFileMover::Rename(MapCanvas& map, const FolderItem& file) {
    PromptFileRequest request;
    request.title = QStringLiteral("Rename file");
    request.startFolder = file.Parent().AbsolutePath();
    request.suggestedName = file.Name();
    request.prompt = QStringLiteral("Save ") + file.Name() + QStringLiteral(" as:");
    request.actionButton = QStringLiteral("Rename");
    const QPointer<MapCanvas> self(&map);
    const QString chosenPath = Prompter::current().saveFile(request);
    if (chosenPath.isEmpty() || !self) {
        return false;
    }
    const FolderItem chosen(chosenPath);
    if (chosen.URLPath() == file.URLPath()) {
        return false;
    }
    if (IsOpenInAnyWindow(chosen)) {
        Prompter::current().message(
            QStringLiteral("\"%1\" is the file of a session that is open in a window. "
                           "Close that session first, or choose another name.")
                .arg(chosen.Name()));
        return false;
    }
    const QString failure = MoveFile(file, chosen);
    if (!failure.isEmpty()) {
        Prompter::current().message(QStringLiteral("\"%1\" could not be renamed to \"%2\": %3")
                                        .arg(file.Name(), chosen.Name(), failure));
        return false;
    }
    const DictionaryPtr information = Dictionary::Create();
    information->SetValue(NotificationCenter::kFileMovedOldFileURL, file.URLPath());
    information->SetValue(NotificationCenter::kFileMovedNewFileURL, chosen.URLPath());
    information->SetValue(NotificationCenter::kFileMovedMap, MapValue(map));
    NotificationCenter::Common().Post(NotificationCenter::kFileMovedNotification, information);
    return true;
}
