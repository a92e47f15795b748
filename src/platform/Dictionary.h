#pragma once

#include "platform/Value.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// A map from text keys (compared exactly, letter case included) to values, which
// enumerates its entries in insertion order: Key(0) is the oldest key still present.
// Replacing the value of a key keeps the key's place. Look-up, insertion and removal
// take constant time (removal amortised); enumeration by index after removals takes
// logarithmic time.
//
// Dictionaries are shared by reference (DictionaryPtr). Concurrent reading is safe;
// changing a dictionary while another thread reads it is not.
class Dictionary {
public:
    static DictionaryPtr Create() { return std::make_shared<Dictionary>(); }

    int Count() const { return static_cast<int>(mEntries.size()) - mRemovedCount; }
    bool HasKey(const QString& key) const;

    // The value under key; raises KeyNotFoundException when the key is absent.
    ::Value Value(const QString& key) const;
    // The value under key, or defaultValue when the key is absent.
    ::Value Lookup(const QString& key, const ::Value& defaultValue = {}) const;
    // Stores value under key, also when it is nil (the key is then present with nil).
    void SetValue(const QString& key, const ::Value& value);

    // The key and value at an enumeration index, 0 to Count() - 1; raises
    // OutOfBoundsException for any other index.
    const QString& Key(int index) const;
    const ::Value& Value(int index) const;
    QStringList Keys() const;

    // Removes the key; raises KeyNotFoundException when it is absent.
    void Remove(const QString& key);
    void Clear();

    // The same keys in the same order with equal values.
    bool operator==(const Dictionary& other) const;

private:
    struct Entry {
        QString key;
        ::Value value;
        bool removed = false;
    };

    // Slot of a live key, -1 when absent.
    qsizetype slotOf(const QString& key) const;
    void indexLastSlot();
    void rebuildIndex();
    qsizetype slotOfIndex(int index) const;
    void markRemoved(qsizetype slot);
    void compact();
    void buildLiveTree();
    void appendToLiveTree();

    // Entries in insertion order; removed entries stay as tombstones until compacted.
    std::vector<Entry> mEntries;
    // Key to slot, kept only once there are more slots than a linear search handles
    // faster (most settings sections and every recorded sample are that small).
    static constexpr size_t kLinearSearchLimit = 16;
    QHash<QString, qsizetype> mSlots;
    int mRemovedCount = 0;
    // Binary indexed tree over "slot holds a live entry", kept only while tombstones
    // exist, so that the index-th live entry is found in logarithmic time.
    std::vector<int> mLiveTree;
};
