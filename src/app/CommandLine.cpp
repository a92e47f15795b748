/*
 * Turns launch arguments into a CommandLine: Arguments keeps argv's raw bytes without the program
 * name, Parse sorts them into one action and a list of files, and PrintAnswer writes the help or
 * version text for that action.
 */
#include "app/CommandLine.h"

#include "app/CommonConsts.h"

#include <cstdio>

CommandLine CommandLine::Parse(const QByteArrayList& arguments) {
    CommandLine parsed;
    bool optionsEnded = false;
    for (const QByteArray& argument : arguments) {
        // Only the first "--" ends option handling; a second "--" after it is taken as a file
        // name.
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (argument == "--help" || argument == "-h")) {
            // Help wins in either order: "-v -h" ends as Help, and "-h -v" stays Help because the
            // version option only replaces Open.
            parsed.action = Action::Help;
        } else if (!optionsEnded && (argument == "--version" || argument == "-v")) {
            if (parsed.action == Action::Open) {
                parsed.action = Action::Version;
            }
        } else if (!argument.isEmpty()) {
            // Empty arguments are skipped; any other argument that is not an option becomes a
            // file.
            parsed.documents.append(FolderItem::FromNativePath(argument));
        }
    }
    return parsed;
}

QByteArrayList CommandLine::Arguments(int argc, char** argv) {
    QByteArrayList arguments;
    // Starting at 1 leaves out argv[0], the program's own name.
    for (int i = 1; i < argc; ++i) {
        arguments.append(QByteArray(argv[i]));
    }
    return arguments;
}

QString CommandLine::UsageText() {
    return QStringLiteral("Usage: Velmora [options] [file...]\n"
                          "Reads, analyses and shows performance-meter and GPS-logger sessions.\n"
                          "A running Velmora opens the files itself; with no files it comes to the front.\n"
                          "\n"
                          "Options:\n"
                          "  -h, --help     Show this help and exit.\n"
                          "  -v, --version  Show the version and exit.\n"
                          "  --             Take every argument after it as a file name.\n");
}

QString CommandLine::VersionText() {
    return QStringLiteral("Velmora %1\n").arg(CommonConsts::kShortVersion());
}

int CommandLine::PrintAnswer() const {
    // Any action other than Help prints the version text.
    const QString text = action == Action::Help ? UsageText() : VersionText();
    fputs(qPrintable(text), stdout);
    return 0;
}
