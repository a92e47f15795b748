#include "app/CommandLine.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using Action = CommandLine::Action;

FolderItem inWorkingFolder(const QString& name) {
    return FolderItem(QDir::current().absoluteFilePath(name));
}

} // namespace

TEST(CommandLine, OnlyHelpAndVersionAreOptionsEverythingElseIsAFile) {
    const struct {
        QByteArrayList arguments;
        Action action;
        QList<FolderItem> documents;
    } cases[] = {
        {{}, Action::Open, {}},
        {{"/data/run.grr", "log.nmea"},
         Action::Open,
         {FolderItem("/data/run.grr"), inWorkingFolder("log.nmea")}},
        {{"--help"}, Action::Help, {}},
        {{"-h"}, Action::Help, {}},
        {{"--version"}, Action::Version, {}},
        {{"/data/run.grr", "-v"}, Action::Version, {FolderItem("/data/run.grr")}},
        {{"-v", "--help"}, Action::Help, {}},
        // Anything else that looks like an option is a file name.
        {{"-x.csv", "--style", "-platform"},
         Action::Open,
         {inWorkingFolder("-x.csv"), inWorkingFolder("--style"), inWorkingFolder("-platform")}},
        // After "--" even the options are files, and a second "--" too.
        {{"--", "--help", "-v", "--"},
         Action::Open,
         {inWorkingFolder("--help"), inWorkingFolder("-v"), inWorkingFolder("--")}},
    };
    for (const auto& c : cases) {
        const CommandLine parsed = CommandLine::Parse(c.arguments);
        EXPECT_EQ(parsed.action, c.action) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(parsed.documents == c.documents) << c.arguments.join(' ').toStdString();
    }
}

// The shell hands over a name's bytes, which need not be UTF-8: they reach the file as they are.
TEST(CommandLine, FileNamesKeepTheirBytes) {
    const CommandLine parsed =
        CommandLine::Parse({"/data/run\xff.grr", "caf\xe9.csv", "/data/r\xc3\xa9.grr"});
    ASSERT_EQ(parsed.documents.size(), 3);
    EXPECT_EQ(parsed.documents[0].NativePath(), QByteArray("/data/run\xff.grr"));
    EXPECT_EQ(parsed.documents[0].Name(), QStringLiteral("run\ufffd.grr"));
    EXPECT_EQ(parsed.documents[1].NativePath(), QFile::encodeName(QDir::currentPath()) + "/caf\xe9.csv");
    EXPECT_EQ(parsed.documents[2], FolderItem(QStringLiteral("/data/r\u00e9.grr")));
}
