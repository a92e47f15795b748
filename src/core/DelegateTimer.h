#pragma once

#include "platform/Value.h"

#include <QTimer>

#include <functional>

// A timer that calls a delegate on each action, so that any object can run one of its methods on a timer
// without a timer subclass of its own. Four delegate forms can be set independently; each action calls only
// the first one that is set, in the order: with the timer, with nothing, with the parameter, with the timer
// and the parameter. Setting one form clears no other, so an earlier form that is set keeps winning until
// ClearAction. Interval, single shot and starting are the QTimer's own; actions arrive on the timer's thread
// (the main thread for every timer of the program).
class DelegateTimer : public QTimer {
    Q_OBJECT
public:
    using DelegateAction = std::function<void(DelegateTimer&)>;
    using DelegateActionNoParam = std::function<void()>;
    using DelegateActionParam = std::function<void(const Value&)>;
    using DelegateActionTimerAndParam = std::function<void(DelegateTimer&, const Value&)>;

    DelegateTimer();
    explicit DelegateTimer(DelegateAction action);
    explicit DelegateTimer(DelegateActionNoParam action);
    DelegateTimer(DelegateActionParam action, const Value& param);
    DelegateTimer(DelegateActionTimerAndParam action, const Value& param);

    void SetAction(DelegateAction action);
    void SetAction(DelegateActionNoParam action);
    // Forms 3 and 4 share one parameter: setting either replaces it for both.
    void SetAction(DelegateActionParam action, const Value& param);
    void SetAction(DelegateActionTimerAndParam action, const Value& param);
    // Clears all four delegates and the parameter.
    void ClearAction();

    // One action, as the timer runs it on timeout.
    void Event_Action();

private:
    DelegateAction mActionHandler;
    DelegateActionNoParam mActionHandlerNoParam;
    DelegateActionParam mActionHandlerParam;
    DelegateActionTimerAndParam mActionHandlerTimerAndParam;
    Value mParam;
};
