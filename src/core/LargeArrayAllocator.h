#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

#include <sys/mman.h>

// The allocator of a session's large arrays: its samples (an hour at 100 Hz is 26 MB of
// Trackvision samples) and its point arrays (several of 35 MB each, made anew on every
// crop or angle change). Arrays of 2 MB and more are
// placed on huge-page boundaries and offered to the kernel for transparent huge pages,
// so that touching them for the first time costs one fault per 2 MB instead of one per
// 4 KB; on virtual machines those faults made up most of a rebuild. Smaller arrays are
// allocated as usual.
template <class T> class LargeArrayAllocator {
public:
    using value_type = T;

    LargeArrayAllocator() = default;
    template <class U> LargeArrayAllocator(const LargeArrayAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > kMaxBytes / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        const std::size_t bytes = count * sizeof(T);
        if (bytes < kHugePageBytes) {
            return std::allocator<T>().allocate(count);
        }
        const std::size_t rounded = (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
        void* memory = std::aligned_alloc(kHugePageBytes, rounded);
        if (!memory) {
            throw std::bad_alloc();
        }
#ifdef MADV_HUGEPAGE
        madvise(memory, rounded, MADV_HUGEPAGE); // only advice: without huge pages nothing changes
#endif
        return static_cast<T*>(memory);
    }

    void deallocate(T* memory, std::size_t count) noexcept {
        if (count * sizeof(T) < kHugePageBytes) {
            std::allocator<T>().deallocate(memory, count);
        } else {
            std::free(memory);
        }
    }

    friend bool operator==(const LargeArrayAllocator&, const LargeArrayAllocator&) {
        return true;
    }

private:
    static constexpr std::size_t kHugePageBytes = 2 * 1024 * 1024;
    static constexpr std::size_t kMaxBytes = static_cast<std::size_t>(-1) / 2;
};
