#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// While it lives, this thread obeys file permissions as any user does: a root test run otherwise reads a
// mode 0200 file and writes into a read-only folder. It clears the permission-override capabilities from
// the thread's effective set (they stay permitted, so they come back); for other users it does nothing.
class NoFileAccessOverride {
public:
    NoFileAccessOverride() {
        if (syscall(SYS_capget, &mHeader, mSaved) != 0) {
            return;
        }
        __user_cap_data_struct lowered[2] = {mSaved[0], mSaved[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        mChanged = syscall(SYS_capset, &mHeader, lowered) == 0;
    }
    ~NoFileAccessOverride() {
        if (mChanged) {
            syscall(SYS_capset, &mHeader, mSaved);
        }
    }
    NoFileAccessOverride(const NoFileAccessOverride&) = delete;
    NoFileAccessOverride& operator=(const NoFileAccessOverride&) = delete;

private:
    __user_cap_header_struct mHeader{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct mSaved[2]{};
    bool mChanged = false;
};
