#pragma once

#include "help/StyledText.h"

#include <QString>

// The light markup the help topics are written in, turned into styled runs:
//   "# Title" and "## Heading" lines, "- " bullet lines, paragraphs separated by blank lines (the lines of
//   one paragraph are joined with a space), **bold** and __italic__ inside a line.
namespace HelpMarkup {

StyledText ToStyledText(const QString& markup);

} // namespace HelpMarkup
