#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <optional>

// Runs a check of the running test in a fresh process of the test binary, started to run that test alone. A
// forked child would inherit what earlier tests left running: threads that do not exist in the child (a job
// queued for them never runs) and locks they held when it forked.
//
// The test body runs again in the child, up to the call for the check the child was started for: that call
// runs the check and ends the child with the check's answer; calls for other checks do nothing there. In the
// test's own process the call starts the child and waits for it, at most timeLimit.
//
// Answers the check's answer, or nothing once a failure has been recorded: the child crashed, ended without
// reaching the check, or ran past the limit and was killed. The child's temporary files, its home among them,
// go with a temporary folder of the test's.
std::optional<int> RunInFreshProcess(const QString& name, const std::function<int()>& check,
                                     std::chrono::milliseconds timeLimit = std::chrono::seconds(60));
