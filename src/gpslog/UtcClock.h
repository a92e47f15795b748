#pragma once

#include <QDateTime>
#include <functional>

// Where the GPS readers learn "now" (the date of sentences that carry only a time
// of day, the century of two-digit years). Tests install a fixed clock.
using UtcClock = std::function<QDateTime()>;

UtcClock systemUtcClock();
