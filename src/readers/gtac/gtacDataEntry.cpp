/*
 * Builds a g-tac sample from interpolated RPM and g values.
 */
#include "readers/gtac/gtacDataEntry.h"

#include "core/IntegerMath.h"

gtacDataEntry::gtacDataEntry(double rpm, double longG, double latG) {
    mRPM = IntegerMath::IRound(rpm);
    InitAccels(longG, latG, 1.0);
}
