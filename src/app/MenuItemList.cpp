/*
 * Keeps a menu's items as raw pointers in display order, found by position or by name; Insert and
 * Item check the index and throw OutOfBoundsException naming the index and the count.
 */
#include "app/MenuItemList.h"

#include "app/MenuItem.h"
#include "platform/RuntimeException.h"

#include <QAction>

#include <algorithm>

namespace {

OutOfBoundsException badIndex(int index, int count) {
    return OutOfBoundsException(QStringLiteral("Menu index %1 of %2 items").arg(index).arg(count));
}

} // namespace

QAction* MenuItemList::Insert(int index, MenuItem* item) {
    if (index < 0 || index > Count()) {
        throw badIndex(index, Count());
    }
    // Read before inserting, since afterwards mItems[index] is the new item: with three items,
    // index 1 gives the old second item's action and index 3 gives nullptr.
    QAction* before = index < Count() ? mItems[index]->action() : nullptr;
    mItems.insert(mItems.begin() + index, item);
    return before;
}

bool MenuItemList::Remove(const MenuItem* item) {
    const auto found = std::find(mItems.begin(), mItems.end(), item);
    if (found == mItems.end()) {
        return false;
    }
    mItems.erase(found);
    return true;
}

MenuItem* MenuItemList::Item(int index) const {
    if (index < 0 || index >= Count()) {
        throw badIndex(index, Count());
    }
    return mItems[index];
}

MenuItem* MenuItemList::Child(const QString& name) const {
    for (MenuItem* item : mItems) {
        if (item->Name() == name) {
            return item;
        }
    }
    return nullptr;
}
