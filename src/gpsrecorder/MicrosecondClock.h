#pragma once

#include <functional>

// The one microsecond counter of the live GPS recorder: the receiver stamps each change with it, and the
// GPS Status window times its samples, its recordings and the stop countdown on it. It counts from an
// arbitrary start and never goes back. Tests install their own.
using MicrosecondClock = std::function<double()>;

MicrosecondClock systemMicrosecondClock();
