#include "app/CommandLine.h"

#include "app/CommonConsts.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

CommandLine CommandLine::Parse(const QStringList& arguments) {
    CommandLine parsed;
    bool optionsEnded = false;
    for (const QString& argument : arguments) {
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded &&
                   (argument == QLatin1String("--help") || argument == QLatin1String("-h"))) {
            parsed.action = Action::Help;
        } else if (!optionsEnded &&
                   (argument == QLatin1String("--version") || argument == QLatin1String("-v"))) {
            if (parsed.action == Action::Open) {
                parsed.action = Action::Version;
            }
        } else if (!argument.isEmpty()) {
            parsed.documents.append(QFileInfo(argument).absoluteFilePath());
        }
    }
    return parsed;
}

QStringList CommandLine::Arguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.append(QFile::decodeName(argv[i]));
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
    const QString text = action == Action::Help ? UsageText() : VersionText();
    fputs(qPrintable(text), stdout);
    return 0;
}
