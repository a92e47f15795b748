/*
 * Repeats a string, clamping negative counts to zero before QString::repeated.
 */
#include "core/StringUtils.h"

#include <algorithm>

namespace StringUtils {

QString Repeat(const QString& s, int count) { return s.repeated(std::max(count, 0)); }

} // namespace StringUtils
