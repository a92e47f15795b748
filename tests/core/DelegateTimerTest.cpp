/*
 * Checks which of DelegateTimer's four action forms runs when Event_Action fires: with the timer,
 * with no parameter, with a Value parameter, or with both. Recorder builds one action of each form
 * and logs each call as a tag, plus the parameter for the forms that take one. The forms are tried
 * in a fixed order, not the order they were set, and only the first one found set runs. The last
 * test lets the real event loop deliver the actions.
 */
#include "core/DelegateTimer.h"

#include "support/CoreApplication.h"

#include <QEventLoop>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Records which form ran and what it received, as "form:param".
struct Recorder {
    QStringList calls;

    // The timer is captured by reference so the call can confirm it receives that very timer.
    DelegateTimer::DelegateAction withTimer(DelegateTimer& expected) {
        return [this, &expected](DelegateTimer& timer) {
            EXPECT_EQ(&timer, &expected);
            calls.append(QStringLiteral("timer"));
        };
    }
    DelegateTimer::DelegateActionNoParam noParam() {
        return [this] { calls.append(QStringLiteral("none")); };
    }
    DelegateTimer::DelegateActionParam withParam() {
        return [this](const Value& param) { calls.append(QStringLiteral("param:") + param.toString()); };
    }
    DelegateTimer::DelegateActionTimerAndParam withTimerAndParam(DelegateTimer& expected) {
        return [this, &expected](DelegateTimer& timer, const Value& param) {
            EXPECT_EQ(&timer, &expected);
            calls.append(QStringLiteral("timer+param:") + param.toString());
        };
    }
};

} // namespace

TEST(DelegateTimer, OnlyTheFirstFormThatIsSetRuns) {
    // Each case sets forms in order on a fresh timer and fires one action.
    enum Form { Timer, NoParam, ParamA, ParamB, TimerAndParamB };
    // These cases show the order: timer, then no parameter, then parameter, then timer and
    // parameter. The parameter is shared between forms, so in the fourth case the parameter form
    // runs with B, which the later TimerAndParamB call set.
    const struct {
        std::vector<Form> set;
        const char* expected;
    } cases[] = {
        {{}, nullptr},
        {{NoParam, Timer}, "timer"},
        {{TimerAndParamB, NoParam}, "none"},
        {{ParamA, TimerAndParamB}, "param:B"},
        {{TimerAndParamB, ParamA}, "param:A"},
        {{TimerAndParamB}, "timer+param:B"},
    };
    for (const auto& c : cases) {
        Recorder recorder;
        DelegateTimer timer;
        for (Form form : c.set) {
            switch (form) {
            case Timer:
                timer.SetAction(recorder.withTimer(timer));
                break;
            case NoParam:
                timer.SetAction(recorder.noParam());
                break;
            case ParamA:
                timer.SetAction(recorder.withParam(), Value("A"));
                break;
            case ParamB:
                timer.SetAction(recorder.withParam(), Value("B"));
                break;
            case TimerAndParamB:
                timer.SetAction(recorder.withTimerAndParam(timer), Value("B"));
                break;
            }
        }
        timer.Event_Action();
        const QStringList expected = c.expected ? QStringList{c.expected} : QStringList{};
        EXPECT_EQ(recorder.calls, expected) << c.expected;
    }
}

TEST(DelegateTimer, ClearActionSilencesUntilANewFormIsSet) {
    Recorder recorder;
    DelegateTimer timer(recorder.noParam());
    timer.SetAction(recorder.withParam(), Value(7));
    // Clears every form, including the no-parameter one from the constructor.
    timer.ClearAction();
    timer.Event_Action();
    EXPECT_TRUE(recorder.calls.isEmpty());

    // The cleared no-parameter form no longer hides the parameter form.
    timer.SetAction(recorder.withParam(), Value("C"));
    timer.Event_Action();
    EXPECT_EQ(recorder.calls, QStringList{"param:C"});
}

TEST(DelegateTimer, ActionsArriveFromTheEventLoop) {
    ensureCoreApplication();
    QEventLoop loop;
    int actions = 0;
    DelegateTimer timer([&](DelegateTimer& self) {
        if (++actions == 3) {
            self.stop();
            loop.quit();
        }
    });
    // A zero interval fires on each event loop pass; the action stops the timer on its third call
    // so no fourth arrives.
    timer.setInterval(0);
    timer.start();
    loop.exec();
    EXPECT_EQ(actions, 3);
}
