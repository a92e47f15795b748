#pragma once

#include <fstream>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

// While it lives the process cannot map more than `headroom` bytes beyond what it has mapped now, as on a
// machine whose memory is nearly used up: an allocation past it raises std::bad_alloc.
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(rlim_t headroom) {
        getrlimit(RLIMIT_AS, &mSaved);
        std::ifstream statm("/proc/self/statm");
        rlim_t pages = 0;
        statm >> pages;
        rlimit limited = mSaved;
        limited.rlim_cur = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + headroom;
        setrlimit(RLIMIT_AS, &limited);
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &mSaved); }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

    // Makes every later allocation of the process meet the limit: one heap for every thread (glibc would
    // serve an allocation the limit refused from the address space another thread's heap reserved
    // beforehand), and large blocks in address space of their own, given back when freed, so that nothing
    // freed before serves what runs under the limit. For a process of its own (a test's fresh process),
    // before its threads start.
    static void ServeEveryAllocationFromTheLimit() {
        mallopt(M_ARENA_MAX, 1);
        mallopt(M_MMAP_THRESHOLD, 128 << 10);
    }

private:
    rlimit mSaved{};
};
