#pragma once

#include <QString>

namespace StringUtils {

// s repeated count times; empty for a count of 0 or less, or an empty s.
QString Repeat(const QString& s, int count);

} // namespace StringUtils
