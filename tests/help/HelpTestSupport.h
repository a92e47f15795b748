#pragma once

#include "app/App.h"
#include "help/widgets/HelpWindow.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <zlib.h>

// The suite's application object, made at the first call (the harness runs widgets offscreen).
inline App& ensureGuiApp() {
    static int argc = 1;
    static char name[] = "test_help";
    static char* argv[] = {name, nullptr};
    static App* app = new App(argc, argv);
    return *app;
}

// A help archive document: the root with its attributes, then the topics' XML as given.
inline QByteArray archiveXml(const QString& rootAttributes, const QString& topics) {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<help %1>%2</help>")
        .arg(rootAttributes, topics)
        .toUtf8();
}

// A topic element with a key, a title and optional content.
inline QString topicXml(int index, const QString& key, const QString& title, const QString& content = {}) {
    QString xml =
        QStringLiteral("<topic index=\"%1\"><key>%2</key><title>%3</title>").arg(index).arg(key, title);
    if (!content.isEmpty()) {
        xml += QStringLiteral("<content><![CDATA[%1]]></content>").arg(content);
    }
    return xml + QStringLiteral("</topic>\n");
}

// Help window services over an archive of the welcome topic ("index", "Welcome") and, when a key is given,
// one more topic whose text is text; every topic is listed.
inline HelpWindow::Services welcomeHelp(const QString& key = {}, const QString& title = {},
                                        const QString& text = {}) {
    HelpWindow::Services services;
    services.archive = [key, title, text] {
        const QString welcome =
            topicXml(0, QStringLiteral("index"), QStringLiteral("Welcome"), QStringLiteral("{\\rtf1 Hi}"));
        return key.isEmpty()
                   ? archiveXml(QStringLiteral("version=\"2\" count=\"1\""), welcome)
                   : archiveXml(QStringLiteral("version=\"2\" count=\"2\""),
                                welcome + topicXml(1, key, title, QStringLiteral("{\\rtf1 %1}").arg(text)));
    };
    services.visibleTopics = [key] {
        return key.isEmpty() ? QStringList{QStringLiteral("index")}
                             : QStringList{QStringLiteral("index"), key};
    };
    return services;
}

// gzip by zlib itself, not by the code under test.
inline QByteArray gzipped(const QByteArray& bytes) {
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(qsizetype(deflateBound(&stream, uLong(bytes.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// The archive the build packed from resources/help.
inline QByteArray builtArchive() {
    QFile file(QStringLiteral(VELMORA_HELP_ARCHIVE));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
