/*
 * Wraps QTimer so each timeout calls Event_Action, which runs the first of four delegates that is
 * set. The constructors that take an action first run the default one, so the timeout connection
 * is made exactly once, and then store the action.
 */
#include "core/DelegateTimer.h"

#include "platform/QtBoundary.h"

DelegateTimer::DelegateTimer() {
    connect(this, &QTimer::timeout, this, QtBoundary::Slot([this] { Event_Action(); }));
}

DelegateTimer::DelegateTimer(DelegateAction action) : DelegateTimer() {
    SetAction(std::move(action));
}

DelegateTimer::DelegateTimer(DelegateActionNoParam action) : DelegateTimer() {
    SetAction(std::move(action));
}

DelegateTimer::DelegateTimer(DelegateActionParam action, const Value& param) : DelegateTimer() {
    SetAction(std::move(action), param);
}

DelegateTimer::DelegateTimer(DelegateActionTimerAndParam action, const Value& param) : DelegateTimer() {
    SetAction(std::move(action), param);
}

void DelegateTimer::SetAction(DelegateAction action) {
    mActionHandler = std::move(action);
}

void DelegateTimer::SetAction(DelegateActionNoParam action) {
    mActionHandlerNoParam = std::move(action);
}

void DelegateTimer::SetAction(DelegateActionParam action, const Value& param) {
    mActionHandlerParam = std::move(action);
    // Replaced even when the other parameter form is already set, which then receives this value
    // too.
    mParam = param;
}

void DelegateTimer::SetAction(DelegateActionTimerAndParam action, const Value& param) {
    mActionHandlerTimerAndParam = std::move(action);
    mParam = param;
}

void DelegateTimer::ClearAction() {
    mActionHandler = nullptr;
    mActionHandlerNoParam = nullptr;
    mActionHandlerParam = nullptr;
    mActionHandlerTimerAndParam = nullptr;
    // Reset with the delegates, so no stored value outlives its action.
    mParam = Value();
}

// With none set the timeout passes silently; with both the no-parameter and the parameter form
// set, only the no-parameter one runs.
void DelegateTimer::Event_Action() {
    if (mActionHandler) {
        mActionHandler(*this);
    } else if (mActionHandlerNoParam) {
        mActionHandlerNoParam();
    } else if (mActionHandlerParam) {
        mActionHandlerParam(mParam);
    } else if (mActionHandlerTimerAndParam) {
        mActionHandlerTimerAndParam(*this, mParam);
    }
}
