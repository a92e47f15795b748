#pragma once

#include <cstdint>

// Sine and cosine of whole degrees from prepared tables (the track map reads one
// per drawn point), and the zero test of the vector arithmetic.
namespace MathExtras {

// Entry d reduced to 0..359 degrees: -1 reads entry 359, 360 reads entry 0.
// The tables are built once, on the first look-up from any thread, with the
// degree constant 0.017453292519943, so cosTable(90) is about 2.6e-14, not 0.
double sinTable(int32_t degrees);
double cosTable(int32_t degrees);
// True exactly when |x| < 1e-9.
bool IsZero(double x);
// The value, or `fallback` when it is not finite (a damaged reading that must not
// spread into every later sum).
double FiniteOr(double value, double fallback);

} // namespace MathExtras
