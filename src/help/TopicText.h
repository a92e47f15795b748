#pragma once

#include "help/StyledText.h"

#include <QString>

#include <optional>

// The "content" entry of a help topic in either of its two formats: RTF (beginning "{\rtf1") or a
// styled-run record ("ZQstH001" followed by the record's Base64). Anything else is no topic text.
class TopicText {
public:
    static std::optional<StyledText> Parse(const QString& content);

    static bool IsRtf(const QString& content);
    static bool IsStyledRuns(const QString& content);
};
