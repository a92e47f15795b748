#pragma once

#include <cstdint>

// The role pop-ups above the shown columns of the import grid, left to right, as a column-role strategy sees
// them. Selecting an entry that differs from the shown one reports the change back to the strategy at once
// (through the dialog, as the user's own choice would); selecting the shown entry reports nothing.
class ColumnPopups {
public:
    virtual ~ColumnPopups() = default;
    virtual int32_t Count() const = 0;
    virtual void SetSelected(int32_t popup, int32_t entry) = 0;
    virtual void SetVisible(int32_t popup, bool visible) = 0;
};
