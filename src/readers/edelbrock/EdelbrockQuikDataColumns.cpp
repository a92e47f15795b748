/*
 * Turns the stored "EdelbrockQuikData" section into the four channel columns. columnOf applies the
 * order of precedence: the disable key first, then the column key raised to at least kOff, then
 * the default. Section looks the section up through PrefsSource on every call, and both
 * FromSection callers and SpeedDisabled go through it.
 */
#include "readers/edelbrock/EdelbrockQuikDataColumns.h"

#include "core/PrefsSource.h"

namespace {

int32_t columnOf(const Dictionary& section, const char* columnKey, const char* disableKey, int32_t fallback) {
    if (section.HasKey(QLatin1String(disableKey))) {
        return EdelbrockQuikDataColumns::kOff;
    }
    if (section.HasKey(QLatin1String(columnKey))) {
        // Every value below -1 is raised to kOff, so each negative column reads as off. Example:
        // -5 gives -1.
        return std::max(section.Value(QLatin1String(columnKey)).toInt32(), EdelbrockQuikDataColumns::kOff);
    }
    return fallback;
}

} // namespace

int32_t EdelbrockQuikDataColumns::DefaultRPMColumn() {
    return 1;
}
int32_t EdelbrockQuikDataColumns::DefaultSpeedColumn() {
    return 2;
}
int32_t EdelbrockQuikDataColumns::DefaultLongAccelColumn() {
    return 6;
}
int32_t EdelbrockQuikDataColumns::DefaultLatAccelColumn() {
    return 7;
}

EdelbrockQuikDataColumns::Columns EdelbrockQuikDataColumns::FromSection(const Dictionary& section) {
    // The order of the braces follows the Columns fields: rpm, longAccel, latAccel, speed.
    return {columnOf(section, "RPMColumn", "DisableRPM", DefaultRPMColumn()),
            columnOf(section, "LongAccelColumn", "DisableLongAccel", DefaultLongAccelColumn()),
            columnOf(section, "LateralAccelColumn", "DisableLatAccel", DefaultLatAccelColumn()),
            columnOf(section, "SpeedColumn", "DisableSpeed", DefaultSpeedColumn())};
}

DictionaryPtr EdelbrockQuikDataColumns::Section() {
    // Asked for each sample's speed while a session is loaded and shown: the key is made once.
    static const QString key = QString::fromLatin1(kPrefsKey);
    return PrefsSource::instance().GetPrefsFor(key);
}

bool EdelbrockQuikDataColumns::SpeedDisabled() {
    // Only the presence of the disable key counts here; a negative SpeedColumn does not make this
    // true.
    return Section()->HasKey(QStringLiteral("DisableSpeed"));
}
