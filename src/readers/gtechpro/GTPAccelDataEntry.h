#pragma once

#include "data/AccelDataEntryBase.h"

// The common base of the two G-Tech Pro sample classes; it adds nothing.
class GTPAccelDataEntry : public AccelDataEntryBase {};
