// Packs the help topics into the help archive the program reads beside itself:
//   make_help_archive <help sources folder> <archive>
// The folder's "topics.txt" lists one topic a line, in the order the help window lists them:
//   key | title | file | rtf or runs
// Each file is written in the help markup (HelpMarkup.h) and stored in the chosen topic-text format.
#include "HelpMarkup.h"
#include "TopicEncoders.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <cstdio>
#include <stdexcept>

namespace {

struct TopicSource {
    QString key;
    QString title;
    QString file;
    QString format;
};

QString readText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot read " + path.toStdString());
    }
    return QString::fromUtf8(file.readAll());
}

std::vector<TopicSource> readManifest(const QDir& folder) {
    std::vector<TopicSource> topics;
    for (const QString& line : readText(folder.filePath(QStringLiteral("topics.txt"))).split(u'\n')) {
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(u'#')) {
            continue;
        }
        const QStringList fields = line.split(u'|');
        if (fields.size() != 4) {
            throw std::runtime_error("topics.txt: not key | title | file | format: " + line.toStdString());
        }
        topics.push_back(
            {fields[0].trimmed(), fields[1].trimmed(), fields[2].trimmed(), fields[3].trimmed()});
    }
    return topics;
}

QString content(const QDir& folder, const TopicSource& topic) {
    const StyledText text = HelpMarkup::ToStyledText(readText(folder.filePath(topic.file)));
    if (topic.format == u"rtf") {
        return TopicEncoders::Rtf(text);
    }
    if (topic.format == u"runs") {
        return TopicEncoders::StyledRuns(text);
    }
    throw std::runtime_error("unknown topic format " + topic.format.toStdString());
}

QByteArray document(const QDir& folder, const std::vector<TopicSource>& topics) {
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartDocument();
    writer.writeCharacters(QStringLiteral("\n"));
    writer.writeStartElement(QStringLiteral("VelmoraHelp"));
    writer.writeAttribute(QStringLiteral("version"), QStringLiteral("2"));
    writer.writeAttribute(QStringLiteral("count"), QString::number(topics.size()));
    for (size_t i = 0; i < topics.size(); ++i) {
        // Between topics a line end; inside a topic nothing but its entries.
        writer.writeCharacters(QStringLiteral("\n"));
        writer.writeStartElement(QStringLiteral("topic"));
        writer.writeAttribute(QStringLiteral("index"), QString::number(i));
        writer.writeTextElement(QStringLiteral("key"), topics[i].key);
        writer.writeTextElement(QStringLiteral("title"), topics[i].title);
        writer.writeTextElement(QStringLiteral("content"), content(folder, topics[i]));
        writer.writeEndElement();
    }
    writer.writeCharacters(QStringLiteral("\n"));
    writer.writeEndElement();
    writer.writeEndDocument();
    return xml;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_help_archive <help sources folder> <archive>\n");
        return 2;
    }
    try {
        const QDir folder(QString::fromLocal8Bit(argv[1]));
        QSaveFile archive(QString::fromLocal8Bit(argv[2]));
        if (!archive.open(QIODevice::WriteOnly) ||
            archive.write(TopicEncoders::Gzip(document(folder, readManifest(folder)))) < 0 ||
            !archive.commit()) {
            throw std::runtime_error("cannot write " + archive.fileName().toStdString());
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_help_archive: %s\n", error.what());
        return 1;
    }
    return 0;
}
