#pragma once

#include "help/StyledText.h"

#include <QString>
#include <QStringList>

class QTextDocument;
class QTextEdit;

// Draws help topic text into a text view.
namespace TopicDocument {

// Draws a topic's "content" text (RTF or a styled-run record) into the view, replacing what it showed;
// text in neither format leaves the view as it was. Answers whether it drew.
bool EntryToTextArea(const QString& content, QTextEdit& view);

// Replaces the document's text with the styled runs; a line end in a run starts a new paragraph.
void Fill(QTextDocument& document, const StyledText& text);

// Gives every character of the document the first installed font of families, keeping sizes, styles and
// colours; with none installed the fonts stay. Answers the family used, or empty text.
QString UsePreferredFont(QTextDocument& document, const QStringList& families);

// "Verdana", "Helvetica", "SanSerif": the fonts topics are shown in, in order of preference.
QStringList PreferredFonts();

} // namespace TopicDocument
