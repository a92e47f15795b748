#pragma once

#include "data/AccelDataBase.h"
#include "data/AccelDataEntryBase.h"
#include "platform/RuntimeException.h"

#include <type_traits>

// A session data source whose samples are all of one sample class, stored by value and
// contiguously in `mEntries` (an hour at 100 Hz is 360,000 samples; no per-sample heap
// object). A reader derives from AccelDataOf<ItsSampleClass> and fills `mEntries`
// directly, e.g. `mEntries.reserve(n)` then `mEntries.emplace_back(...)`.
//
// GetSample hands out references into the vector: they stay valid while the vector is
// not resized, that is until the next load or Reset. Nothing resizes it after a load.
template <class Entry> class AccelDataOf : public AccelDataBase {
    static_assert(std::is_base_of_v<AccelDataEntryBase, Entry>,
                  "a sample class derives from AccelDataEntryBase");

protected:
    std::vector<Entry> mEntries;

private:
    int32_t EntryCount() const final { return static_cast<int32_t>(mEntries.size()); }
    AccelDataEntryBase& EntryAt(int32_t rawIndex) final { return mEntries[CheckedIndex(rawIndex)]; }
    const AccelDataEntryBase& EntryAt(int32_t rawIndex) const final {
        return mEntries[CheckedIndex(rawIndex)];
    }
    void ClearEntries() final { mEntries.clear(); }

    size_t CheckedIndex(int32_t rawIndex) const {
        if (rawIndex < 0 || static_cast<size_t>(rawIndex) >= mEntries.size()) {
            throw OutOfBoundsException(QStringLiteral("Sample %1 is outside the %2 samples of the session")
                                           .arg(rawIndex)
                                           .arg(mEntries.size()));
        }
        return static_cast<size_t>(rawIndex);
    }
};
