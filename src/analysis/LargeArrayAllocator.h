#pragma once

// The allocator moved to the core library, where the sample vectors use it too.
#include "core/LargeArrayAllocator.h"
