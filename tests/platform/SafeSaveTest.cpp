#include "platform/SafeSave.h"

#include "platform/RegularFile.h"

#include "support/FileSizeLimit.h"
#include "support/FreshProcessCheck.h"
#include "support/SpecialFiles.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(SafeSave, ReplacesTheFileWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.xml");
    ASSERT_TRUE(saveFileAtomically(path, "old"));
    ASSERT_TRUE(saveFileAtomically(path, "the new text"));
    EXPECT_EQ(readAll(path), "the new text");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"settings.xml"});
}

// A small file stays in the write buffer until the final flush; that flush failing must fail the save.
TEST(SafeSave, AFullDiskKeepsTheOldFileAndLeavesNoTemporary) {
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.xml");
    ASSERT_TRUE(saveFileAtomically(path, "old"));
    {
        const FileSizeLimit diskFull(16);
        EXPECT_FALSE(saveFileAtomically(path, QByteArray(4096, 'x')));

        QSaveFile streamed(path);
        ASSERT_TRUE(streamed.open(QIODevice::WriteOnly));
        streamed.write(QByteArray(100, 'y'));
        EXPECT_FALSE(commitSaveFile(streamed));
    }
    EXPECT_EQ(readAll(path), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"settings.xml"});
}

// A save once followed a link in the settings folder onto a device node and renamed a file of settings over
// it: run as root with the link aimed at the system's null device, that broke the whole machine. No save,
// whole or in place, opens or replaces a device, a pipe or a folder, reached directly or through a link, nor
// one put in the target's place while the new file was written; a link to a regular file is still saved
// through to it. In a process of its own, which a pipe's open cannot hold.
TEST(SafeSave, NoSaveOpensOrReplacesWhatIsNoRegularFileEvenThroughALink) {
    const std::optional<int> answer = RunInFreshProcess(
        QStringLiteral("targets"),
        [] {
            const QTemporaryDir dir;
            const auto at = [&](const char* name) { return dir.filePath(QString::fromUtf8(name)); };
            if (!makePipe(at("pipe")) || !QDir(dir.path()).mkdir(QStringLiteral("folder"))) {
                return 9;
            }
            QStringList nodes{at("pipe"), at("folder")};
            if (makeNullDeviceNode(at("device"))) {
                nodes.append(at("device"));
            }
            // Told of every open of the pipe and the device, even one that gave up at once.
            const int opens = inotify_init1(IN_NONBLOCK);
            QHash<QString, mode_t> types;
            QStringList targets;
            for (const QString& node : nodes) {
                types[node] = types[node + " link"] = fileTypeAt(node);
                if (opens < 0 || inotify_add_watch(opens, QFile::encodeName(node).constData(), IN_OPEN) < 0 ||
                    !QFile::link(node, node + " link")) {
                    return 9;
                }
                targets << node << node + " link";
            }
            const auto entries = [&] {
                return QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
            };
            const QStringList before = entries();
            for (const QString& target : targets) {
                QString whyNot;
                if (saveFileAtomically(target, "settings", &whyNot) || whyNot != notARegularFile()) {
                    return 1;
                }
                QSaveFile streamed(target);
                if (openSaveFile(streamed)) {
                    return 2;
                }
                QFile inPlace(target);
                if (openRegularFileForWriting(inPlace, QIODevice::WriteOnly | QIODevice::Truncate, &whyNot) ||
                    whyNot != notARegularFile()) {
                    return 3;
                }
            }
            for (const QString& target : targets) {
                if (fileTypeAt(target) != types[target] ||
                    QFileInfo(target).isSymLink() != target.endsWith(QStringLiteral(" link"))) {
                    return 4;
                }
            }
            char event[sizeof(inotify_event) + NAME_MAX + 1];
            if (entries() != before || read(opens, event, sizeof event) > 0) {
                return 5;
            }

            if (!saveFileAtomically(at("dotfile"), "old") ||
                !QFile::link(at("dotfile"), at("dotfile link")) ||
                !saveFileAtomically(at("dotfile link"), "new") ||
                !QFileInfo(at("dotfile link")).isSymLink() || readAll(at("dotfile")) != "new") {
                return 6;
            }
            QFile throughLink(at("dotfile link"));
            if (!openRegularFileForWriting(throughLink, QIODevice::ReadWrite) ||
                throughLink.readAll() != "new") {
                return 6;
            }

            QSaveFile late(at("late"));
            QString whyNot;
            if (!openSaveFile(late) || late.write("settings") != 8 || !makePipe(at("late pipe")) ||
                std::rename(QFile::encodeName(at("late pipe")).constData(),
                            QFile::encodeName(at("late")).constData()) != 0) {
                return 9;
            }
            return !commitSaveFile(late, &whyNot) && whyNot == notARegularFile() &&
                           fileTypeAt(at("late")) == S_IFIFO
                       ? 0
                       : 7;
        },
        std::chrono::seconds(20));
    if (answer) {
        EXPECT_EQ(*answer, 0)
            << "1: a whole save went on, 2: a save file was opened, 3: a write in place was "
               "opened, 4: a pipe, device, folder or link was replaced, 5: a file was left or "
               "the pipe or device opened, 6: a link to a regular file was not saved through, "
               "7: a pipe put in the target's place was replaced, 9: the files could not be made";
    }
}
