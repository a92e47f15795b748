/*
 * Turns help markup into styled runs. Lines are grouped into paragraphs, and each paragraph is
 * styled as a title, a heading or body text. Inside a paragraph, ** and __ markers toggle bold and
 * italic. append adds text to the last run when the style matches, so a new run starts only where
 * the style changes.
 */
#include "HelpMarkup.h"

#include <QStringList>

namespace {

constexpr Color kHeadingColor(31, 58, 110);
const QString kBodyFont = QStringLiteral("Verdana");

StyledRun style(int size, bool bold, Color color = Color()) {
    StyledRun run;
    run.size = size;
    run.bold = bold;
    run.color = color;
    run.font = kBodyFont;
    return run;
}

void append(StyledText& text, const StyledRun& styleOf, const QString& chars) {
    if (chars.isEmpty()) {
        return;
    }
    // A new run starts only when the style differs from the last run's. The copied style is
    // emptied so that only chars end up in it.
    if (text.runs.empty() || !text.runs.back().sameStyle(styleOf)) {
        StyledRun run = styleOf;
        run.text.clear();
        text.runs.push_back(run);
    }
    text.runs.back().text += chars;
}

// A line's text with its **bold** and __italic__ spans.
void appendInline(StyledText& text, StyledRun base, const QString& line) {
    qsizetype i = 0;
    QString pending;
    while (i < line.size()) {
        const QStringView rest = QStringView(line).sliced(i);
        // Markers toggle, so an unclosed marker styles the rest of its paragraph. Each paragraph
        // starts again from its base style. For example, "a **b** c" gives the runs "a ", bold "b"
        // and " c".
        if (rest.startsWith(u"**") || rest.startsWith(u"__")) {
            append(text, base, pending);
            pending.clear();
            if (rest.startsWith(u"**")) {
                base.bold = !base.bold;
            } else {
                base.italic = !base.italic;
            }
            i += 2;
            continue;
        }
        pending += line[i++];
    }
    append(text, base, pending);
}

} // namespace

StyledText HelpMarkup::ToStyledText(const QString& markup) {
    StyledText text;
    const StyledRun body = style(12, false);
    const QString bullet = QStringLiteral("\u2022 ");
    QStringList paragraph;
    bool first = true;
    bool lastWasBullet = false;
    auto flush = [&] {
        if (paragraph.isEmpty()) {
            return;
        }
        const QString joined = paragraph.join(u' ');
        paragraph.clear();
        const bool isBullet = joined.startsWith(bullet);
        // Consecutive bullets stay close together; every other paragraph gets an empty line before it.
        if (!first) {
            // A bullet after a bullet adds "\n". Any other paragraph after the first adds "\n\n",
            // written in body style.
            append(text, body, isBullet && lastWasBullet ? QStringLiteral("\n") : QStringLiteral("\n\n"));
        }
        first = false;
        lastWasBullet = isBullet;
        if (joined.startsWith(u"## ")) {
            appendInline(text, style(14, true, kHeadingColor), joined.mid(3));
        } else if (joined.startsWith(u"# ")) {
            appendInline(text, style(18, true, kHeadingColor), joined.mid(2));
        } else {
            appendInline(text, body, joined);
        }
    };
    for (const QString& rawLine : markup.split(u'\n')) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty()) {
            flush();
        } else if (line.startsWith(u"- ")) {
            flush();
            paragraph << bullet + line.mid(2);
        } else if (line.startsWith(u'#')) {
            flush();
            paragraph << line;
            flush();
        } else {
            paragraph << line;
        }
    }
    flush();
    return text;
}
