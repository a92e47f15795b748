#pragma once

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

// The one place where program code called by Qt (a slot, a lambda connected to a signal, a timer, an event
// handler, a paint, a queued call) meets Qt's own frames. An exception must never unwind through Qt: run the
// code through QtBoundary::Run, or connect QtBoundary::Slot(...), and every exception reaches the
// application's unhandled-exception handling (the error dialog), wherever Qt called from.
//
//   connect(button, &QPushButton::clicked, this, QtBoundary::Slot([this] { save(); }));
//   void MyWidget::paintEvent(QPaintEvent*) override { QtBoundary::Run([this] { draw(); }); }
//
// The handling runs queued, from the event loop, once the code that raised has returned: its modal dialog
// never opens inside a paint or inside an object that the dialog's event loop may delete. Only while no
// event loop runs (start-up, tests driving code directly) does it run at once.
namespace QtBoundary {

using Handler = std::function<void(std::exception_ptr error)>;

// The application installs its unhandled-exception handling here; until then (and in tests that install
// none) an exception is only logged. Returns the handling installed before.
Handler SetHandler(Handler handler);
// Hands the exception to the installed handling, as described above; never throws.
void Handle(std::exception_ptr error) noexcept;

// Runs code; true when it returned normally, false when it raised (the exception is handed on).
template <class Code> bool Run(Code&& code) noexcept {
    try {
        std::forward<Code>(code)();
        return true;
    } catch (...) {
        Handle(std::current_exception());
    }
    return false;
}

namespace Detail {
template <class Code, class... Arguments> void callWithWhatItTakes(Code& code, Arguments&&... arguments) {
    if constexpr (std::is_invocable_v<Code&, Arguments...>) {
        code(std::forward<Arguments>(arguments)...);
    } else {
        code();
    }
}
} // namespace Detail

// A callable for connect() that runs code through Run, with the signal's arguments when code takes them
// and without any when it takes none. Constrained, so that Qt's test of how many signal arguments the slot
// takes never instantiates a call that cannot compile.
template <class Code> auto Slot(Code code) {
    return [code = std::move(code)](auto&&... arguments) mutable
           -> void requires(std::is_invocable_v<Code&, decltype(arguments)...> ||
                            std::is_invocable_v<Code&>) {
        Run([&] { Detail::callWithWhatItTakes(code, std::forward<decltype(arguments)>(arguments)...); });
    };
}

} // namespace QtBoundary
