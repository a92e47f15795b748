#pragma once

// Long loops once gave other cooperative threads a turn here. Work that must not
// block the interface runs on worker threads now, so this does nothing; it marks
// the places where the loop used to pause.
inline void yieldToFramework() {}
