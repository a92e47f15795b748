#pragma once

#include "platform/FolderItem.h"

#include <QByteArrayList>
#include <QList>
#include <QString>

// What a launch was asked to do. Only "--help"/"-h" and "--version"/"-v" are options; every other argument,
// and every argument after "--", names a file to open, so a file called "-x.csv" still opens. Qt's own
// command-line options are not taken either: the program's QApplication sees no arguments.
struct CommandLine {
    enum class Action { Open, Help, Version };

    Action action = Action::Open;
    // The files in the order given, absolute (relative ones taken from the working folder).
    QList<FolderItem> documents;

    // The arguments after the program's own name.
    static CommandLine Parse(const QByteArrayList& arguments);
    // argv as the system's bytes: a file name that is no UTF-8 must reach the file as it is.
    static QByteArrayList Arguments(int argc, char** argv);

    // What --help and --version print.
    static QString UsageText();
    static QString VersionText();
    // Prints the usage or the version text, as asked, to standard output; the process's exit code.
    int PrintAnswer() const;
};
