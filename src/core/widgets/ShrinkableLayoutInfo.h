#pragma once

#include "core/widgets/LayoutInfo.h"

// A layout node that takes up the height changes of its siblings instead of passing them on: the container
// that holds it keeps its height, and this node's control grows or shrinks by the difference.
class ShrinkableLayoutInfo : public LayoutInfo {
public:
    using LayoutInfo::LayoutInfo;
};
