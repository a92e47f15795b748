#pragma once

#include "help/StyledText.h"

#include <QStringView>

// Reads the part of RTF that help topics use into styled runs: groups, bold, italic and underline (\b \i
// \ul, \ulnone, \plain), sizes (\fs, half-points), colours (\cf with \colortbl), fonts (\f with \fonttbl),
// paragraphs and line breaks (\par, \line, \tab), escaped characters (\\ \{ \} \~ \_ \'hh in the Windows
// code page) and Unicode characters (\u with its \uc fallback count), and a few named punctuation marks.
// Other destinations (\*, \stylesheet, \info, pictures, headers, ...) are skipped; unknown control words are
// ignored. Never fails: malformed RTF gives whatever text it holds.
class RtfReader {
public:
    static StyledText Parse(QStringView rtf);

    // Groups nested deeper than this keep the style of the deepest kept group.
    static constexpr int kMaxGroupDepth = 256;
};
