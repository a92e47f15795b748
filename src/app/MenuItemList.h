#pragma once

#include <QString>

#include <vector>

class MenuItem;
class QAction;

// The ordered items of a menu or of the menu bar, found by position or by name.
class MenuItemList {
public:
    int Count() const { return static_cast<int>(mItems.size()); }
    // Inserts item at index, 0 to Count(), and gives the action it is shown before (nullptr at the end);
    // raises OutOfBoundsException for any other index.
    QAction* Insert(int index, MenuItem* item);
    // Takes item out of the list; false when it is not in it.
    bool Remove(const MenuItem* item);
    // Raises OutOfBoundsException for an index outside 0 to Count() - 1.
    MenuItem* Item(int index) const;
    // The item with that name, or nullptr.
    MenuItem* Child(const QString& name) const;

    std::vector<MenuItem*>::const_iterator begin() const { return mItems.begin(); }
    std::vector<MenuItem*>::const_iterator end() const { return mItems.end(); }

private:
    std::vector<MenuItem*> mItems;
};
