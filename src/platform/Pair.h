#pragma once

#include "platform/Value.h"

// Two values held together, as the framework's pair does (the XML dictionary format
// uses it for a container name and its child name).
struct Pair {
    Value Left;
    Value Right;
};
