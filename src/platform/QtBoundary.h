#pragma once

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

// The one place where program code called by Qt (a slot, a lambda connected to a signal, a timer, an event
// handler, a queued call) meets Qt's own frames. An exception must never unwind through Qt: run the code
// through QtBoundary::Run, or connect QtBoundary::Slot(...), and every exception reaches the application's
// unhandled-exception handling (the error dialog), wherever Qt called from.
//
//   connect(button, &QPushButton::clicked, this, QtBoundary::Slot([this] { save(); }));
//   void MyWidget::paintEvent(QPaintEvent*) override { QtBoundary::Run([this] { draw(); }); }
namespace QtBoundary {

using Handler = std::function<void(const std::exception& error)>;

// The application installs its unhandled-exception handling here; until then (and in tests that install
// none) an exception is only logged. Returns the handling installed before.
Handler SetHandler(Handler handler);
// Hands error to the installed handling; never throws.
void Handle(const std::exception& error) noexcept;
// Handle for an exception of unknown type (not derived from std::exception).
void HandleUnknown() noexcept;

// Runs code; true when it returned normally, false when it raised (the exception has been handled).
template <class Code> bool Run(Code&& code) noexcept {
    try {
        std::forward<Code>(code)();
        return true;
    } catch (const std::exception& error) {
        Handle(error);
    } catch (...) {
        HandleUnknown();
    }
    return false;
}

// A callable for connect() that runs code through Run, with the signal's arguments when code takes them
// and without any when it takes none.
template <class Code> auto Slot(Code code) {
    return [code = std::move(code)](auto&&... arguments) mutable {
        Run([&] {
            if constexpr (std::is_invocable_v<Code&, decltype(arguments)...>) {
                code(std::forward<decltype(arguments)>(arguments)...);
            } else {
                code();
            }
        });
    };
}

} // namespace QtBoundary
