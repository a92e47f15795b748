#include "app/CommandLine.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using Action = CommandLine::Action;

QString inWorkingFolder(const QString& name) {
    return QDir::current().absoluteFilePath(name);
}

} // namespace

TEST(CommandLine, OnlyHelpAndVersionAreOptionsEverythingElseIsAFile) {
    const struct {
        QStringList arguments;
        Action action;
        QStringList documents;
    } cases[] = {
        {{}, Action::Open, {}},
        {{"/data/run.grr", "log.nmea"}, Action::Open, {"/data/run.grr", inWorkingFolder("log.nmea")}},
        {{"--help"}, Action::Help, {}},
        {{"-h"}, Action::Help, {}},
        {{"--version"}, Action::Version, {}},
        {{"/data/run.grr", "-v"}, Action::Version, {"/data/run.grr"}},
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
        EXPECT_EQ(parsed.documents, c.documents) << c.arguments.join(' ').toStdString();
    }
}
