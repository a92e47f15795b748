/*
 * An insertion-ordered dictionary: entries sit in a vector in the order first set, and removal
 * leaves a tombstone. Lookups scan linearly until the vector exceeds kLinearSearchLimit, then go
 * through a key-to-slot hash. After the first removal a Fenwick tree of live counts maps a live
 * index to its slot. Tombstones are compacted away once they outnumber live entries.
 */
#include "platform/Dictionary.h"

#include "platform/RuntimeException.h"

#include <bit>

namespace {

[[noreturn]] void throwKeyNotFound(const QString& key) {
    throw KeyNotFoundException(QStringLiteral("The key \"%1\" is not in the dictionary").arg(key));
}

// The lowest set bit, the span of a Fenwick node: 12 gives 4.
qsizetype lowestBit(qsizetype i) { return i & -i; }

} // namespace

bool Dictionary::HasKey(const QString& key) const { return slotOf(key) >= 0; }

::Value Dictionary::Value(const QString& key) const {
    const qsizetype slot = slotOf(key);
    if (slot < 0) {
        throwKeyNotFound(key);
    }
    return mEntries[slot].value;
}

::Value Dictionary::Lookup(const QString& key, const ::Value& defaultValue) const {
    const qsizetype slot = slotOf(key);
    return slot < 0 ? defaultValue : mEntries[slot].value;
}

void Dictionary::SetValue(const QString& key, const ::Value& value) {
    const qsizetype slot = slotOf(key);
    if (slot >= 0) {
        mEntries[slot].value = value;
        return;
    }
    // A new key goes at the end, so indices of existing entries never shift.
    mEntries.push_back({key, value});
    indexLastSlot();
    // Without tombstones no tree exists and an index is its own slot, so only an existing tree
    // needs the new node.
    if (mRemovedCount > 0) {
        appendToLiveTree();
    }
}

const QString& Dictionary::Key(int index) const { return mEntries[slotOfIndex(index)].key; }

const ::Value& Dictionary::Value(int index) const { return mEntries[slotOfIndex(index)].value; }

QStringList Dictionary::Keys() const {
    QStringList keys;
    keys.reserve(Count());
    for (const Entry& entry : mEntries) {
        if (!entry.removed) {
            keys.append(entry.key);
        }
    }
    return keys;
}

void Dictionary::Remove(const QString& key) {
    const qsizetype slot = slotOf(key);
    if (slot < 0) {
        throwKeyNotFound(key);
    }
    // The hash entry goes before the slot is marked, so a later SetValue of this key appends a
    // fresh entry at the end.
    mSlots.remove(key);
    markRemoved(slot);
    // Compacting once the tombstones outnumber the live entries keeps removal
    // amortised constant and the storage within twice the live size.
    if (mRemovedCount > Count()) {
        compact();
    }
}

void Dictionary::Clear() {
    mEntries.clear();
    mSlots.clear();
    mLiveTree.clear();
    mRemovedCount = 0;
}

// Compared by live position, so the same pairs in another order are unequal.
bool Dictionary::operator==(const Dictionary& other) const {
    if (Count() != other.Count()) {
        return false;
    }
    for (int i = 0; i < Count(); ++i) {
        if (Key(i) != other.Key(i) || !(Value(i) == other.Value(i))) {
            return false;
        }
    }
    return true;
}

qsizetype Dictionary::slotOf(const QString& key) const {
    if (!mSlots.isEmpty()) {
        // An empty hash means either a small dictionary or one whose indexed keys were all
        // removed; the scan below skips tombstones in both cases.
        return mSlots.value(key, -1);
    }
    for (size_t slot = 0; slot < mEntries.size(); ++slot) {
        if (!mEntries[slot].removed && mEntries[slot].key == key) {
            return static_cast<qsizetype>(slot);
        }
    }
    return -1;
}

void Dictionary::indexLastSlot() {
    const qsizetype last = static_cast<qsizetype>(mEntries.size()) - 1;
    if (!mSlots.isEmpty()) {
        mSlots.insert(mEntries[last].key, last);
    } else if (mEntries.size() > kLinearSearchLimit) {
        rebuildIndex();
    }
}

void Dictionary::rebuildIndex() {
    mSlots.clear();
    if (mEntries.size() <= kLinearSearchLimit) {
        return;
    }
    mSlots.reserve(static_cast<qsizetype>(mEntries.size()));
    for (size_t slot = 0; slot < mEntries.size(); ++slot) {
        if (!mEntries[slot].removed) {
            mSlots.insert(mEntries[slot].key, static_cast<qsizetype>(slot));
        }
    }
}

qsizetype Dictionary::slotOfIndex(int index) const {
    if (index < 0 || index >= Count()) {
        throw OutOfBoundsException(
            QStringLiteral("Index %1 is outside the dictionary of %2 entries").arg(index).arg(Count()));
    }
    if (mRemovedCount == 0) {
        return index;
    }
    // Descend the tree for the slot holding the (index + 1)-th live entry.
    const qsizetype size = static_cast<qsizetype>(mLiveTree.size()) - 1;
    qsizetype position = 0;
    qsizetype remaining = index + 1;
    // Example: slots 0 to 3 with slot 1 removed give tree [_, 1, 1, 1, 3]. For index 1, remaining
    // 2: step 4 keeps position 0 (3 is not < 2); step 2 moves to 2, remaining 1; step 1 stops (1
    // is not < 1). Slot 2 is returned, the second live entry.
    for (qsizetype step = std::bit_floor(static_cast<size_t>(size)); step > 0; step /= 2) {
        const qsizetype next = position + step;
        if (next <= size && mLiveTree[next] < remaining) {
            position = next;
            remaining -= mLiveTree[next];
        }
    }
    // The entry sits at 1-based position + 1, which is slot position.
    return position;
}

void Dictionary::markRemoved(qsizetype slot) {
    mEntries[slot].removed = true;
    // The value is released now rather than at compaction.
    mEntries[slot].value = {};
    if (mRemovedCount == 0) {
        // The tree is built with every slot live before this slot is subtracted below.
        buildLiveTree();
    }
    ++mRemovedCount;
    // Every node whose span covers 1-based position slot + 1 loses one.
    for (qsizetype i = slot + 1; i < static_cast<qsizetype>(mLiveTree.size()); i += lowestBit(i)) {
        --mLiveTree[i];
    }
}

void Dictionary::compact() {
    std::vector<Entry> live;
    live.reserve(Count());
    for (Entry& entry : mEntries) {
        if (!entry.removed) {
            live.push_back(std::move(entry));
        }
    }
    mEntries = std::move(live);
    mRemovedCount = 0;
    mLiveTree.clear();
    // Slots shift after compaction, so the hash must be rebuilt, and the tree is dropped until the
    // next removal.
    rebuildIndex();
}

void Dictionary::buildLiveTree() {
    // Every slot is live when the first tombstone appears: tree[i] covers the
    // lowestBit(i) slots ending at i (1-based).
    const qsizetype size = static_cast<qsizetype>(mEntries.size());
    mLiveTree.assign(size + 1, 0);
    for (qsizetype i = 1; i <= size; ++i) {
        // Node 6 covers slots 5 and 6, so it holds 2.
        mLiveTree[i] = static_cast<int>(lowestBit(i));
    }
}

void Dictionary::appendToLiveTree() {
    // The new node covers the new slot plus the trees of the slots before it that
    // lie within its span.
    const qsizetype i = static_cast<qsizetype>(mLiveTree.size());
    int sum = 1;
    // Example for node 8: it adds nodes 7, 6 and 4 and stops at 0, covering slots 1 to 7 plus the
    // new one.
    for (qsizetype j = i - 1; j > i - lowestBit(i); j -= lowestBit(j)) {
        sum += mLiveTree[j];
    }
    mLiveTree.push_back(sum);
}
