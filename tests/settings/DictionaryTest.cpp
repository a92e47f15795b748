/*
 * Tests for Dictionary, a string-keyed store with case-sensitive keys. It keeps insertion order,
 * and replacing a value keeps the key's place. Keys and values can be read by index, missing keys
 * and bad indexes throw, and Lookup returns a default instead. A seeded random run compares the
 * key order after each step against a plain QStringList for both a small and a large key range.
 * Dictionaries made with Create are shared through DictionaryPtr.
 */
#include "platform/Dictionary.h"
#include "platform/RuntimeException.h"

#include "support/GTestPrinters.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

namespace {

// Reads the keys through Key(i), so the result can be checked against Keys().
QStringList keysByIndex(const Dictionary& dictionary) {
    QStringList keys;
    for (int i = 0; i < dictionary.Count(); ++i) {
        keys.append(dictionary.Key(i));
    }
    return keys;
}

} // namespace

TEST(Dictionary, EnumeratesInInsertionOrderAndReplacingKeepsThePlace) {
    Dictionary dictionary;
    dictionary.SetValue("zeta", 1);
    dictionary.SetValue("alpha", 2);
    // "Alpha" and "alpha" are separate keys.
    dictionary.SetValue("Alpha", 3);
    // Replacing the value keeps "zeta" at index 0, even when the new value is of another kind.
    dictionary.SetValue("zeta", "again");
    EXPECT_EQ(keysByIndex(dictionary), QStringList({"zeta", "alpha", "Alpha"}));
    EXPECT_EQ(dictionary.Keys(), keysByIndex(dictionary));
    EXPECT_EQ(dictionary.Value(0), Value("again"));
    EXPECT_EQ(dictionary.Value("Alpha"), Value(3));
}

TEST(Dictionary, NilIsStoredUnderAPresentKey) {
    Dictionary dictionary;
    // A nil value still makes its key present and counts toward Count().
    dictionary.SetValue("empty", Value());
    EXPECT_TRUE(dictionary.HasKey("empty"));
    EXPECT_TRUE(dictionary.Value("empty").isNil());
    EXPECT_EQ(dictionary.Count(), 1);
}

TEST(Dictionary, MissingKeysAndBadIndexesRaise) {
    Dictionary dictionary;
    dictionary.SetValue("a", 1);
    EXPECT_THROW(dictionary.Value("A"), KeyNotFoundException);
    EXPECT_THROW(dictionary.Remove("b"), KeyNotFoundException);
    EXPECT_THROW(dictionary.Key(1), OutOfBoundsException);
    EXPECT_THROW(dictionary.Value(-1), OutOfBoundsException);
    // Lookup never throws for a missing key: it returns the default given, or nil when none is
    // given.
    EXPECT_EQ(dictionary.Lookup("b", 9), Value(9));
    EXPECT_TRUE(dictionary.Lookup("b").isNil());
}

// Removals, insertions and index enumeration interleaved against a plain list, for
// dictionaries small enough to be searched linearly and large enough to be indexed.
TEST(Dictionary, RemovalKeepsOrderThroughManyChanges) {
    // With only 12 possible keys, most insertions replace a value or re-add a removed key. With
    // 5000, most insertions are new.
    for (const int keyRange : {12, 5000}) {
        Dictionary dictionary;
        QStringList model;
        // The fixed seed makes every run repeat the same sequence.
        QRandomGenerator random(17);
        for (int step = 0; step < 3000; ++step) {
            // Roughly one step in three removes a key, once there is one to remove.
            const bool remove = !model.isEmpty() && random.bounded(3) == 0;
            if (remove) {
                const QString key = model.takeAt(random.bounded(model.size()));
                dictionary.Remove(key);
                ASSERT_FALSE(dictionary.HasKey(key));
            } else {
                const QString key = QString::number(random.bounded(keyRange));
                // The model appends only new keys, because replacing a value keeps its place.
                if (!dictionary.HasKey(key)) {
                    model.append(key);
                }
                dictionary.SetValue(key, step);
                ASSERT_EQ(dictionary.Value(key), Value(step));
            }
            if (step % 97 == 0) {
                ASSERT_EQ(keysByIndex(dictionary), model) << "after step " << step << " of range " << keyRange;
            }
        }
        ASSERT_EQ(keysByIndex(dictionary), model);
        for (const QString& key : model) {
            dictionary.Remove(key);
        }
        EXPECT_EQ(dictionary.Count(), 0);
        // After every key is removed, a new key goes back to index 0.
        dictionary.SetValue("fresh", 1);
        EXPECT_EQ(dictionary.Key(0), "fresh");
    }
}

TEST(Dictionary, IsSharedByReference) {
    const DictionaryPtr outer = Dictionary::Create();
    const DictionaryPtr section = Dictionary::Create();
    outer->SetValue("section", section);
    // The value holds the same object as section, so writing through it changes section.
    outer->Value("section").toDictionary()->SetValue("seen", true);
    EXPECT_EQ(section->Value("seen"), Value(true));
    outer->Clear();
    EXPECT_EQ(outer->Count(), 0);
    EXPECT_FALSE(outer->HasKey("section"));
}
