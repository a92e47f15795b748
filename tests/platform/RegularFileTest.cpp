#include "platform/RegularFile.h"

#include "support/FreshProcessCheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

// A pipe whose open waited for a writer, or a device read to its never-coming end, once hung the start for
// good; so the check runs in a process of its own that a hang cannot hold.
TEST(RegularFile, OnlyARegularFileIsOpenedAndNothingElseHoldsTheCaller) {
    const std::optional<int> answer = RunInFreshProcess(
        QStringLiteral("open"),
        [] {
            const QTemporaryDir dir;
            const QString regular = dir.filePath(QStringLiteral("Velmora.prefs"));
            QFile written(regular);
            if (!written.open(QIODevice::WriteOnly) || written.write("settings") != 8) {
                return 9;
            }
            written.close();
            const QString pipe = dir.filePath(QStringLiteral("pipe"));
            const QString device = dir.filePath(QStringLiteral("device"));
            if (::mkfifo(QFile::encodeName(pipe).constData(), 0600) != 0 ||
                !QFile::link("/dev/zero", device)) {
                return 9;
            }
            // Told of every open of the pipe, even one that gave up at once.
            const int opens = inotify_init1(IN_NONBLOCK);
            if (opens < 0 || inotify_add_watch(opens, QFile::encodeName(pipe).constData(), IN_OPEN) < 0) {
                return 9;
            }
            QFile file(regular);
            if (!openRegularFileForReading(file) || file.readAll() != "settings") {
                return 1;
            }
            for (const QString& refused : {pipe, device, dir.path()}) {
                QFile other(refused);
                QString whyNot;
                if (openRegularFileForReading(other, &whyNot) || other.isOpen() ||
                    whyNot != QStringLiteral("it is not a regular file")) {
                    return 2;
                }
            }
            char event[sizeof(inotify_event) + NAME_MAX + 1];
            if (read(opens, event, sizeof event) > 0) {
                return 4;
            }
            QFile missing(dir.filePath(QStringLiteral("missing")));
            QString whyNot;
            return !openRegularFileForReading(missing, &whyNot) && whyNot.contains(QStringLiteral("No such"))
                       ? 0
                       : 3;
        },
        std::chrono::seconds(20));
    if (answer) {
        EXPECT_EQ(*answer, 0) << "1: the regular file was not read, 2: a pipe, device or folder was opened, "
                                 "3: a missing file gave no reason, 4: the pipe was opened, 9: the files could not be made";
    }
}
