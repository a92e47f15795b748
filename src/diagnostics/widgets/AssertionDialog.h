#pragma once

#include "app/CommonConsts.h"

#include <QMutex>
#include <QSet>
#include <QString>

// The "Assert" dialog of pre-release builds, the handler behind Debugging::Assert. A failed assertion asks
// the tester through the Prompter: "Continue" (the default), "Disable" (silences that assertion, its location
// and condition text, for the rest of the run) or "Debugger" (stops in the debugger when one is attached;
// otherwise as Continue). In a final release it does nothing. Worker threads wait while the main thread asks.
class AssertionDialog {
public:
    explicit AssertionDialog(bool preliminary = CommonConsts::kPreliminary()) : mPreliminary(preliminary) {}

    // Debugging::Assert's handler from now on (the dialog must outlive it; InstallAssertHandler({}) undoes).
    void Install();

    // A failed assertion: location empty means the function that called Debugging::Assert.
    void Failed(const QString& conditionText, const QString& message, const QString& location);

    // "Disable" was chosen for this location and condition text.
    bool IsDisabled(const QString& location, const QString& conditionText) const;

private:
    void ask(const QString& conditionText, const QString& message, const QString& location);

    const bool mPreliminary;
    mutable QMutex mLock;
    QSet<QString> mAssertDicts; // location + condition text, joined without a separator
};
