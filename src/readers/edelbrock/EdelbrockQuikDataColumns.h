#pragma once

#include "platform/Dictionary.h"

#include <cstdint>

// The "EdelbrockQuikData" preferences: for each of four channels the zero-based field
// of a data line that holds it, or "off". A disable key switches its channel off by
// its presence alone and wins over the column key; a negative column is off too; a
// channel with neither key uses its default.
namespace EdelbrockQuikDataColumns {

inline constexpr char kPrefsKey[] = "EdelbrockQuikData";
inline constexpr int32_t kOff = -1;

int32_t DefaultRPMColumn();
int32_t DefaultSpeedColumn();
int32_t DefaultLongAccelColumn();
int32_t DefaultLatAccelColumn();

struct Columns {
    int32_t rpm;
    int32_t longAccel;
    int32_t latAccel;
    int32_t speed;
};

// The columns the section asks for.
Columns FromSection(const Dictionary& section);
// The live section (an empty one is stored when there is none).
DictionaryPtr Section();
bool SpeedDisabled();

} // namespace EdelbrockQuikDataColumns
