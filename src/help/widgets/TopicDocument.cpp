/*
 * Turns help topic text into a Qt text document. A topic's content is parsed into styled runs,
 * each run's styles become one character format, and the runs are written in order through a
 * single cursor, with line ends starting new blocks. A separate pass can then lay one installed
 * font family over the whole document, leaving each run's size, style and colour as they were.
 */
#include "help/widgets/TopicDocument.h"

#include "help/TopicText.h"

#include <QFontDatabase>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace {

// A size of 0 or below leaves the point size unset, and an empty font name leaves the family
// unset, so the document's default applies to both; the colour keeps only its red, green and blue.
QTextCharFormat formatOf(const StyledRun& run) {
    QTextCharFormat format;
    format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(run.italic);
    format.setFontUnderline(run.underline);
    format.setForeground(QColor(run.color.red(), run.color.green(), run.color.blue()));
    if (run.size > 0) {
        format.setFontPointSize(run.size);
    }
    if (!run.font.isEmpty()) {
        format.setFontFamilies({run.font});
    }
    return format;
}

} // namespace

void TopicDocument::Fill(QTextDocument& document, const StyledText& text) {
    document.clear();
    QTextCursor cursor(&document);
    for (const StyledRun& run : text.runs) {
        const QTextCharFormat format = formatOf(run);
        // Line ends of either convention start paragraphs; old topic texts end their lines with CR.
        QString chars = run.text;
        // CRLF is replaced first so that it gives one break, not two; a lone CR then becomes LF,
        // so "a\r\nb\rc" splits into three paragraphs.
        chars.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        const QStringList paragraphs = chars.split(u'\n');
        for (qsizetype i = 0; i < paragraphs.size(); ++i) {
            // The first piece continues the current block, so a run without a line end joins the
            // previous run's paragraph; each later piece opens a new block first.
            if (i > 0) {
                cursor.insertBlock(QTextBlockFormat(), format);
            }
            cursor.insertText(paragraphs[i], format);
        }
    }
}

bool TopicDocument::EntryToTextArea(const QString& content, QTextEdit& view) {
    const std::optional<StyledText> text = TopicText::Parse(content);
    if (!text) {
        return false;
    }
    Fill(*view.document(), *text);
    return true;
}

QString TopicDocument::UsePreferredFont(QTextDocument& document, const QStringList& families) {
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : families) {
        // Families are tried in the given order and matched ignoring case; only the first match is
        // merged over the whole document, changing only the family.
        if (installed.contains(family, Qt::CaseInsensitive)) {
            QTextCursor all(&document);
            all.select(QTextCursor::Document);
            QTextCharFormat font;
            font.setFontFamilies({family});
            all.mergeCharFormat(font);
            return family;
        }
    }
    return {};
}

QStringList TopicDocument::PreferredFonts() {
    return {QStringLiteral("Verdana"), QStringLiteral("Helvetica"), QStringLiteral("SanSerif")};
}
