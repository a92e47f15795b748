/*
 * Builds the version fields from build-time macros and renders them as short text: major.minor, a
 * bug number only when it is nonzero, then a stage marker with the non-release number unless the
 * build is a final release.
 */
#include "app/CommonConsts.h"

#include "app/BuildVersion.h"

namespace {

constexpr int kFinalRelease = 3;

} // namespace

VersionFields CommonConsts::BuildVersion() {
    return {VELMORA_MAJOR_VERSION, VELMORA_MINOR_VERSION, VELMORA_BUG_VERSION, VELMORA_STAGE_CODE,
            VELMORA_NON_RELEASE_VERSION};
}

bool CommonConsts::kPreliminary() {
    return BuildVersion().StageCode != kFinalRelease;
}

QString CommonConsts::kShortVersion() {
    return ShortVersionText(BuildVersion());
}

QString CommonConsts::ShortVersionText(const VersionFields& version) {
    QString text = QString::number(version.MajorVersion) + u'.' + QString::number(version.MinorVersion);
    if (version.BugVersion != 0) {
        text += u'.' + QString::number(version.BugVersion);
    }
    const QString nonRelease = QString::number(version.NonReleaseVersion);
    switch (version.StageCode) {
    case 0:
        return text + u'd' + nonRelease;
    case 1:
        return text + u'a' + nonRelease;
    case 2:
        return text + u'b' + nonRelease;
    case kFinalRelease:
        return text;
    default:
        return text + u'.' + QString::number(version.StageCode) + u'.' + nonRelease;
    }
}
