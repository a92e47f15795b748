#pragma once

#include "update/widgets/ProgressWindow.h"
#include "update/widgets/UpdateServices.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <archive.h>
#include <archive_entry.h>
#include <zlib.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

// One entry of a ZIP archive that a test builds: a file with data, a folder (path ending in "/"), or a link.
struct ZipEntry {
    QString path;
    QByteArray data = {};
    QString symlinkTo = {};
};

// Writes a ZIP archive with libarchive's writer, an implementation independent of the unpacker's reading.
inline bool writeZip(const QString& file, const std::vector<ZipEntry>& entries) {
    archive* zip = archive_write_new();
    archive_write_set_format_zip(zip);
    bool ok = archive_write_open_filename(zip, file.toLocal8Bit().constData()) == ARCHIVE_OK;
    for (const ZipEntry& e : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.path.toUtf8().constData());
        if (!e.symlinkTo.isEmpty()) {
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink(entry, e.symlinkTo.toUtf8().constData());
            archive_entry_set_perm(entry, 0777);
        } else if (e.path.endsWith('/')) {
            archive_entry_set_filetype(entry, AE_IFDIR);
            archive_entry_set_perm(entry, 0755);
        } else {
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_perm(entry, 0644);
            archive_entry_set_size(entry, e.data.size());
        }
        ok = ok && archive_write_header(zip, entry) == ARCHIVE_OK;
        if (!e.data.isEmpty()) {
            ok = ok && archive_write_data(zip, e.data.constData(), e.data.size()) == e.data.size();
        }
        archive_entry_free(entry);
    }
    ok = archive_write_close(zip) == ARCHIVE_OK && ok;
    archive_write_free(zip);
    return ok;
}

// A ZIP of one stored file, written byte by byte: its size fields (local and central) declare declaredSize
// bytes, whatever data it holds. libarchive's writer cannot make one that lies.
inline QByteArray zipDeclaring(const QByteArray& name, const QByteArray& data, quint32 declaredSize) {
    const auto crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
    QByteArray zip;
    auto put = [&zip](std::initializer_list<std::pair<quint32, int>> fields) {
        for (const auto& [value, bytes] : fields) {
            for (int i = 0; i < bytes; ++i) {
                zip.append(static_cast<char>((value >> (8 * i)) & 0xFF));
            }
        }
    };
    // Needs version 1.0, no flags, stored, no time; the CRC, the size stored, the size declared; the name.
    auto putCommon = [&] {
        put({{10, 2}, {0, 2}, {0, 2}, {0, 4}, {crc, 4}, {quint32(data.size()), 4}, {declaredSize, 4}});
        put({{quint32(name.size()), 2}, {0, 2}});
    };
    put({{0x04034B50, 4}});
    putCommon();
    zip.append(name + data);
    const auto central = quint32(zip.size());
    // Made on Unix, no comment, disk 0, no internal attributes, a regular file (0644) at offset 0.
    put({{0x02014B50, 4}, {0x031E, 2}});
    putCommon();
    put({{0, 2}, {0, 2}, {0, 2}, {0100644u << 16, 4}, {0, 4}});
    zip.append(name);
    const quint32 centralSize = quint32(zip.size()) - central;
    put({{0x06054B50, 4}, {0, 2}, {0, 2}, {1, 2}, {1, 2}, {centralSize, 4}, {central, 4}, {0, 2}});
    return zip;
}

inline QByteArray readZip(const QString& file) {
    QFile zip(file);
    return zip.open(QIODevice::ReadOnly) ? zip.readAll() : QByteArray();
}

// Every path below root, relative to it and sorted: what a test left on disk.
inline QStringList filesBelow(const QString& root) {
    QStringList paths;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        paths.append(QDir(root).relativeFilePath(it.next()));
    }
    paths.sort();
    return paths;
}

// What the update asked of the system.
struct RecordedSystem {
    std::vector<QUrl> opened;
    int quits = 0;
    QStringList log;

    // Services that record here, download into folder and go direct (no proxy).
    UpdateServices services(const QString& folder) {
        UpdateServices services;
        services.openUrl = [this](const QUrl& url) { opened.push_back(url); };
        services.quit = [this] { ++quits; };
        services.log = [this](const QString& line) { log.append(line); };
        services.proxy = [] { return UpdateProxyInformation([](const char*) { return QByteArray(); }); };
        services.downloadFolder = FolderItem(folder);
        return services;
    }
};

// Calls act once with the first progress window that shows, from the event loop that shows it. The watch
// ends with the object.
class ProgressWindowWatch {
public:
    explicit ProgressWindowWatch(std::function<void(ProgressWindow&)> act) : mAct(std::move(act)) {
        QObject::connect(&mPoll, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* window = qobject_cast<ProgressWindow*>(widget);
                if (window && window->isVisible()) {
                    mPoll.stop();
                    ++mShown;
                    mAct(*window);
                    return;
                }
            }
        });
        mPoll.start(5);
    }
    int shown() const { return mShown; }

private:
    std::function<void(ProgressWindow&)> mAct;
    QTimer mPoll;
    int mShown = 0;
};
