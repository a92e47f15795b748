#pragma once

#include <functional>

// The system alert sound of refused input. Tests install a counter: the offscreen platform plays nothing.
namespace SystemAlert {

void Sound();
// Replaces what Sound does (null: the platform's beep) and returns the handler installed before.
std::function<void()> SetHandler(std::function<void()> handler);

} // namespace SystemAlert
