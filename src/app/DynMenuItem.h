#pragma once

#include "app/MenuItem.h"
#include "core/Delegate.h"
#include "platform/Value.h"

#include <vector>

// A menu item whose command and enabling come from handler sets that other objects push and remove while
// the program runs. The set on top of the stack alone decides: the application pushes its set at start-up,
// an active window pushes its own on top and removes it when it deactivates, which brings the set below back
// into force. Sets are taken out by their select delegate: a delegate made anew for the same method of the
// same object removes the set that was pushed with an equal one.
class DynMenuItem : public MenuItem {
    Q_OBJECT
public:
    // With the item and its user info; true when the command was handled.
    using SelectItem = Delegate<bool(DynMenuItem&, const Value&)>;
    using SelectItem1 = Delegate<bool()>;
    // Sets the item's Enabled itself.
    using EnableItem = Delegate<void(DynMenuItem&, const Value&)>;
    using EnableItem1 = Delegate<void()>;

    explicit DynMenuItem(const QString& text = {});

    // Push a set on top of the stack; the enable delegate may be nil.
    void SetItemHandlers(const SelectItem& select, const EnableItem& enable = {});
    void SetItemHandlers(const SelectItem1& select, const EnableItem1& enable = {});
    // Remove the topmost set pushed in the same form with an equal select delegate; nothing else changes.
    void ClearItemHandlers(const SelectItem& select);
    void ClearItemHandlers(const SelectItem1& select);

    // Whether the item enables itself while its top set has no enable delegate (default true).
    void SetAutoEnable(bool value) { mAutoEnable = value; }
    // The value the two-argument delegates receive.
    void SetUserInfo(const Value& value) { mUserInfo = value; }

    bool Event_Action() override;
    void Event_EnableMenu() override;

protected:
    // Enabled state while no set is pushed: menu titles and submenus holding items are usable.
    virtual bool EnabledWithoutHandlers() const { return mAutoEnable && Count() > 0; }

private:
    // Exactly one select delegate, in one of the two forms, and an optional enable delegate of that form.
    struct HandlerSet {
        bool twoArguments = false;
        SelectItem select;
        EnableItem enable;
        SelectItem1 select1;
        EnableItem1 enable1;
    };

    template <class Matches> void removeTopmost(Matches matches);

    bool mAutoEnable = true;
    std::vector<HandlerSet> mHandlerItems;
    Value mUserInfo;
};
