#include "app/DynMenuItem.h"
#include "app/DynAppleMenuItem.h"
#include "app/DynPrefsMenuItem.h"
#include "app/DynQuitMenuItem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Handlers of two "windows" and the application, each recording its calls.
struct Handlers {
    QStringList calls;

    bool App() { return record("App"); }
    bool W1() { return record("W1"); }
    bool W2() { return record("W2", false); }
    void EnableLower() { calls.append("enable lower"); }
    void EnableUpper() { calls.append("enable upper"); }

    bool record(const char* name, bool handled = true) {
        calls.append(name);
        return handled;
    }
};

using Select = DynMenuItem::SelectItem1;
using Enable = DynMenuItem::EnableItem1;

// Applies "+X" (push X's set) and "-X" (remove it) in order; X is App, W1 or W2.
void apply(DynMenuItem& item, Handlers& h, const std::vector<std::string>& operations) {
    for (const std::string& op : operations) {
        bool (Handlers::*method)() = op.substr(1) == "App"  ? &Handlers::App
                                     : op.substr(1) == "W1" ? &Handlers::W1
                                                            : &Handlers::W2;
        if (op[0] == '+') {
            item.SetItemHandlers(Select(&h, method));
        } else {
            item.ClearItemHandlers(Select(&h, method)); // a delegate made anew, as windows do
        }
    }
}

} // namespace

TEST(DynMenuItem, TheTopSetAloneDecides) {
    const struct {
        std::vector<std::string> operations;
        const char* called; // nullptr: no handler runs
        bool result;
        bool enabled;
    } cases[] = {
        {{}, nullptr, false, false},
        {{"+App"}, "App", true, true},
        // A window's set above the application's: only the window runs, also when it declines.
        {{"+App", "+W2"}, "W2", false, true},
        {{"+App", "+W2", "-W2"}, "App", true, true},
        {{"+App", "+W2", "-W2", "-W2"}, "App", true, true},
        // Window 2 activated before window 1 deactivated.
        {{"+App", "+W1", "+W2", "-W1"}, "W2", false, true},
        {{"+App", "-W1"}, "App", true, true},
        {{"+W1", "-W1"}, nullptr, false, false},
    };
    for (const auto& c : cases) {
        Handlers h;
        DynMenuItem item(QStringLiteral("Close Window"));
        apply(item, h, c.operations);
        EXPECT_EQ(item.Event_Action(), c.result);
        EXPECT_EQ(h.calls, c.called ? QStringList{c.called} : QStringList{});
        item.Event_EnableMenu();
        EXPECT_EQ(item.Enabled(), c.enabled);
    }
}

TEST(DynMenuItem, RemovingOneOfTwoEqualSetsTakesTheUpperOne) {
    Handlers h;
    DynMenuItem item;
    item.SetItemHandlers(Select(&h, &Handlers::App), Enable(&h, &Handlers::EnableLower));
    item.SetItemHandlers(Select(&h, &Handlers::App), Enable(&h, &Handlers::EnableUpper));
    item.ClearItemHandlers(Select(&h, &Handlers::App));
    item.Event_EnableMenu();
    EXPECT_EQ(h.calls, QStringList{"enable lower"});
}

// Delegates of both forms keyed on the same object: a removal in one form leaves the other form's set.
TEST(DynMenuItem, RemovalMatchesOnlyTheFormItWasPushedIn) {
    Handlers h;
    const auto twoArgument = DynMenuItem::SelectItem::FromCallable(
        &h, [&h](DynMenuItem&, const Value&) { return h.record("two"); });
    const auto noArgument = Select::FromCallable(&h, [&h] { return h.record("none"); });

    DynMenuItem pushedWithTwo;
    pushedWithTwo.SetItemHandlers(twoArgument);
    pushedWithTwo.ClearItemHandlers(noArgument);
    EXPECT_TRUE(pushedWithTwo.Event_Action());

    DynMenuItem pushedWithNone;
    pushedWithNone.SetItemHandlers(noArgument);
    pushedWithNone.ClearItemHandlers(twoArgument);
    EXPECT_TRUE(pushedWithNone.Event_Action());

    EXPECT_EQ(h.calls, (QStringList{"two", "none"}));
}

TEST(DynMenuItem, TwoArgumentDelegatesGetTheItemAndItsUserInfo) {
    DynMenuItem item;
    item.SetUserInfo(Value("session 2"));
    DynMenuItem* selectedItem = nullptr;
    Value selectedInfo;
    item.SetItemHandlers(
        DynMenuItem::SelectItem::FromCallable(&item, [&](DynMenuItem& chosen, const Value& info) {
            selectedItem = &chosen;
            selectedInfo = info;
            return true;
        }));
    EXPECT_TRUE(item.Event_Action());
    EXPECT_EQ(selectedItem, &item);
    EXPECT_EQ(selectedInfo, Value("session 2"));
}

TEST(DynMenuItem, EnablingRules) {
    Handlers h;

    // Empty stacks: a menu holding items is usable; anything else is not.
    DynMenuItem readData(QStringLiteral("Read Data"));
    readData.Append(new DynMenuItem(QStringLiteral("GPS")));
    DynMenuItem closeWindow(QStringLiteral("Close Window"));
    DynAppleMenuItem aboutSeparator(QStringLiteral("-"));
    DynPrefsMenuItem preferences(QStringLiteral("&Preferences..."));
    DynQuitMenuItem quit(QStringLiteral("&Quit"));
    for (MenuItem* item :
         std::initializer_list<MenuItem*>{&readData, &closeWindow, &aboutSeparator, &preferences, &quit}) {
        item->Event_EnableMenu();
    }
    EXPECT_TRUE(readData.Enabled());
    EXPECT_FALSE(closeWindow.Enabled());
    EXPECT_FALSE(aboutSeparator.Enabled());
    EXPECT_FALSE(preferences.Enabled());
    EXPECT_FALSE(quit.Enabled());

    // A set without an enable delegate follows the item's own auto-enable flag.
    closeWindow.SetItemHandlers(Select(&h, &Handlers::W1));
    closeWindow.SetAutoEnable(false);
    closeWindow.Event_EnableMenu();
    EXPECT_FALSE(closeWindow.Enabled());
    closeWindow.SetAutoEnable(true);
    closeWindow.Event_EnableMenu();
    EXPECT_TRUE(closeWindow.Enabled());

    // An enable delegate decides alone: the item leaves Enabled as the delegate set it.
    DynMenuItem compare(QStringLiteral("Compare with Session…"));
    compare.SetEnabled(false);
    compare.SetItemHandlers(Select(&h, &Handlers::W1), Enable(&h, &Handlers::EnableUpper));
    compare.Event_EnableMenu();
    compare.Event_EnableMenu();
    EXPECT_FALSE(compare.Enabled());
    EXPECT_EQ(h.calls, (QStringList{"enable upper", "enable upper"}));
}
