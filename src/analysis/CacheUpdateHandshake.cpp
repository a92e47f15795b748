#include "analysis/CacheUpdateHandshake.h"

#include <stdexcept>

CacheUpdateHandshake::~CacheUpdateHandshake() {
    Shutdown();
}

void CacheUpdateHandshake::Begin() {
    std::unique_lock lock(mMutex);
    // A change that is already under way on another thread finishes first.
    mChanged.wait(lock, [this] { return mState != State::Claimed; });
    stopWorker(lock);
    mState = State::Claimed;
    mChanged.notify_all();
}

void CacheUpdateHandshake::End(Work work) {
    std::unique_lock lock(mMutex);
    if (mState != State::Claimed) {
        throw std::logic_error("CacheUpdateHandshake::End without Begin");
    }
    try {
        mWorker =
            std::jthread([this, work = std::move(work)](std::stop_token token) { runWorker(work, token); });
    } catch (...) {
        mState = State::Idle;
        mChanged.notify_all();
        throw;
    }
    mWorkerId = mWorker.get_id();
    mState = State::Building;
    ++mBuildsStarted;
}

void CacheUpdateHandshake::Release() {
    std::lock_guard lock(mMutex);
    if (mState == State::Claimed) {
        mState = State::Idle;
        mChanged.notify_all();
    }
}

void CacheUpdateHandshake::Wait() {
    std::unique_lock lock(mMutex);
    if (std::this_thread::get_id() == mWorkerId) {
        return;
    }
    mChanged.wait(lock, [this] { return mState == State::Idle || mState == State::Claimed; });
}

bool CacheUpdateHandshake::Complete(const std::function<void()>& install) {
    std::lock_guard lock(mMutex);
    if (mState != State::Building) {
        return false;
    }
    install();
    mState = State::Idle;
    mChanged.notify_all();
    return true;
}

void CacheUpdateHandshake::Shutdown() {
    std::unique_lock lock(mMutex);
    stopWorker(lock);
    mChanged.notify_all();
}

CacheUpdateHandshake::State CacheUpdateHandshake::state() const {
    std::lock_guard lock(mMutex);
    return mState;
}

uint64_t CacheUpdateHandshake::buildsStarted() const {
    std::lock_guard lock(mMutex);
    return mBuildsStarted;
}

void CacheUpdateHandshake::runWorker(const Work& work, std::stop_token token) {
    try {
        work(token);
    } catch (...) {
        // A failed build installs nothing; the caches keep their last complete values.
    }
    std::lock_guard lock(mMutex);
    if (mState == State::Building) {
        // Ended without installing (it failed): nothing runs any more.
        mState = State::Idle;
        mChanged.notify_all();
    }
}

// Asks a running worker to stop and joins it (also one that has just completed), with
// the lock released meanwhile so that the worker can finish its last step.
void CacheUpdateHandshake::stopWorker(std::unique_lock<std::mutex>& lock) {
    if (!mWorker.joinable()) {
        return;
    }
    if (mState == State::Building) {
        mState = State::Cancelling;
    }
    mWorker.request_stop();
    std::jthread worker = std::move(mWorker);
    lock.unlock();
    worker.join();
    lock.lock();
    mWorkerId = {};
    if (mState == State::Cancelling) {
        mState = State::Idle;
    }
}
