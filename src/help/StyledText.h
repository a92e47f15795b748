#pragma once

#include "platform/Color.h"

#include <QString>

#include <vector>

// One stretch of topic text in one style. A line end ("\n") inside the text ends a paragraph.
struct StyledRun {
    QString text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    Color color;   // black unless set
    int size = 12; // points
    QString font;  // empty: the view's own font

    bool sameStyle(const StyledRun& other) const {
        return bold == other.bold && italic == other.italic && underline == other.underline &&
               color == other.color && size == other.size && font == other.font;
    }
};

// A topic's text as the help window shows it: runs in order.
struct StyledText {
    std::vector<StyledRun> runs;

    // The whole text, without styles.
    QString plainText() const {
        QString text;
        for (const StyledRun& run : runs) {
            text += run.text;
        }
        return text;
    }
};
