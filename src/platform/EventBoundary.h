#pragma once

#include <exception>
#include <functional>

// Where program code meets Qt's own frames (a slot, an event handler, a timer, a paint): an exception must
// not cross into Qt. Run catches it there and hands it to the application's unhandled-exception handling,
// queued, so the error dialog never opens inside the paint or the object that raised it.
namespace EventBoundary {

using Handler = std::function<void(std::exception_ptr)>;

// The application installs its handling at start-up; until then (and in tests) a caught exception is
// logged.
void SetHandler(Handler handler);
// Hands the exception to the handler from the event loop (at once when no event loop object exists).
void Report(std::exception_ptr error);

template <class Body> void Run(Body&& body) noexcept {
    try {
        body();
    } catch (...) {
        Report(std::current_exception());
    }
}

} // namespace EventBoundary
