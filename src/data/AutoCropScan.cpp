/*
 * Reads the automatic crop's braking threshold from the "Application" preferences, falling back to
 * a fixed default.
 */
#include "data/AutoCropScan.h"

#include "core/PrefsSource.h"

#include <cmath>

namespace AutoCropScan {

double ThresholdFromPrefs() {
    constexpr double kDefaultThreshold = 0.65;
    const DictionaryPtr section = PrefsSource::instance().GetPrefsFor(QStringLiteral("Application"));
    const Value value = section->Lookup(QStringLiteral("AutocropThreshold"));
    // Strings are converted too; other kinds read as 0, which then falls to the default.
    const bool numeric = value.isNumber() || value.kind() == Value::Kind::String;
    const double threshold = numeric ? value.toDouble() : 0.0;
    return std::isfinite(threshold) && threshold > 0 ? threshold : kDefaultThreshold;
}

} // namespace AutoCropScan
