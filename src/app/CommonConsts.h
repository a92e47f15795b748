#pragma once

#include <QString>

// The version fields of the build, set from the project version and the release stage.
struct VersionFields {
    int MajorVersion = 0;
    int MinorVersion = 0;
    int BugVersion = 0;
    int StageCode = 0; // 0 development, 1 alpha, 2 beta, 3 final release
    int NonReleaseVersion = 0;
};

// Constants of the build.
class CommonConsts {
public:
    // The unhandled-exception dialog offers to send a report.
    static bool kMailWhoops() { return true; }
    // Every build but a final release: pre-release badges, debug log, assertions.
    static bool kPreliminary();
    // "2.1.3b4" and the like.
    static QString kShortVersion();

    static VersionFields BuildVersion();
    static QString ShortVersionText(const VersionFields& version);
};
