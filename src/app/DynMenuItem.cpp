#include "app/DynMenuItem.h"

DynMenuItem::DynMenuItem(const QString& text) : MenuItem(text) {}

void DynMenuItem::SetItemHandlers(const SelectItem& select, const EnableItem& enable) {
    HandlerSet set;
    set.twoArguments = true;
    set.select = select;
    set.enable = enable;
    mHandlerItems.push_back(set);
}

void DynMenuItem::SetItemHandlers(const SelectItem1& select, const EnableItem1& enable) {
    HandlerSet set;
    set.select1 = select;
    set.enable1 = enable;
    mHandlerItems.push_back(set);
}

template <class Matches> void DynMenuItem::removeTopmost(Matches matches) {
    for (auto set = mHandlerItems.rbegin(); set != mHandlerItems.rend(); ++set) {
        if (matches(*set)) {
            mHandlerItems.erase(std::next(set).base());
            return;
        }
    }
}

void DynMenuItem::ClearItemHandlers(const SelectItem& select) {
    removeTopmost([&](const HandlerSet& set) { return set.twoArguments && set.select == select; });
}

void DynMenuItem::ClearItemHandlers(const SelectItem1& select) {
    removeTopmost([&](const HandlerSet& set) { return !set.twoArguments && set.select1 == select; });
}

// Only the top set is asked, even when its delegate answers false: the sets below stay silent.
bool DynMenuItem::Event_Action() {
    if (mHandlerItems.empty()) {
        return false;
    }
    const HandlerSet top = mHandlerItems.back();
    if (top.twoArguments) {
        return top.select(*this, mUserInfo);
    }
    return top.select1();
}

void DynMenuItem::Event_EnableMenu() {
    if (mHandlerItems.empty()) {
        SetEnabled(EnabledWithoutHandlers());
        return;
    }
    const HandlerSet top = mHandlerItems.back();
    if (top.enable) {
        top.enable(*this, mUserInfo);
    } else if (top.enable1) {
        top.enable1();
    } else {
        // Every set holds a select delegate, so an item that enables itself is usable while a set is on it.
        SetEnabled(mAutoEnable);
    }
}
