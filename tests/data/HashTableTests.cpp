/*
 * Tests HashTable, a string-keyed table that numbers its entries by slot, covering its error
 * numbers, key lookup, slot reuse and growth. errorOf turns a call into the RuntimeError number it
 * throws. Keys are case-sensitive, and anagram keys share a bucket, so Keys and Values list them
 * side by side in insertion order.
 */
#include "HashTable.h"
#include "RuntimeError.h"

#include <gtest/gtest.h>

namespace {
// Returns 0 when f does not throw, so each check compares a call with its expected error number in
// one line.
int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const RuntimeError& e) {
        return e.number();
    }
    return 0;
}
}  // namespace

TEST(HashTableTest, Errors) {
    HashTable t;
    // Every method that takes a key refuses an empty one with 1001.
    EXPECT_EQ(errorOf([&] { t.Exists(""); }), 1001);
    EXPECT_EQ(errorOf([&] { t.Add("", "v"); }), 1001);
    EXPECT_EQ(errorOf([&] { t.item(""); }), 1001);
    EXPECT_EQ(errorOf([&] { t.Remove(""); }), 1001);
    t.Add("k", "old");
    // A duplicate Add fails with 457 and leaves the old value in place; setItem is the way to
    // replace a value.
    EXPECT_EQ(errorOf([&] { t.Add("k", "new"); }), 457);
    EXPECT_EQ(t.item("k"), "old");
    t.setItem("k", "new");
    EXPECT_EQ(t.item("k"), "new");
    EXPECT_EQ(errorOf([&] { t.Remove("absent"); }), 5);
    // Reading a missing key gives an empty string without throwing, unlike Remove, which fails
    // with 5.
    EXPECT_EQ(t.item("absent"), "");
    EXPECT_EQ(t.count(), 1);
}

TEST(HashTableTest, KeysAreCaseSensitiveAndAnagramsShareABucket) {
    HashTable t;
    t.Add("abc", "1");
    t.Add("ABC", "2");
    t.Add("12", "x");
    t.Add("21", "y");
    EXPECT_EQ(t.count(), 4);
    // Exists gives -1 for a key that is present and 0 for one that is absent.
    EXPECT_EQ(t.Exists("abc"), -1);
    EXPECT_EQ(t.Exists("ABC"), -1);
    EXPECT_EQ(t.Exists("Abc"), 0);
    EXPECT_EQ(t.item("12"), "x");
    EXPECT_EQ(t.item("21"), "y");
    // Same bucket, chain order = insertion order, so they stand together in Keys.
    const QStringList keys = t.Keys();
    EXPECT_EQ(keys.indexOf("21"), keys.indexOf("12") + 1);
    EXPECT_EQ(t.Values().at(keys.indexOf("21")), "y");
}

TEST(HashTableTest, SlotsAreTakenInOrderAndReusedLastInFirstOut) {
    HashTable t;
    for (int i = 1; i <= 6; ++i) t.Add(QString("k%1").arg(i), "");
    EXPECT_EQ(t.slotOf("k1"), 1);
    EXPECT_EQ(t.slotOf("k2"), 2);
    // k5 and then k3 are freed, so the slot freed last, 3, is taken first by "a", and 5 then goes
    // to "b".
    t.Remove("k5");
    t.Remove("k3");
    t.Add("a", "");
    t.Add("b", "");
    EXPECT_EQ(t.slotOf("a"), 3);
    EXPECT_EQ(t.slotOf("b"), 5);
}

TEST(HashTableTest, GrowsByChunkAndResets) {
    HashTable t;
    EXPECT_EQ(t.slotCapacity(), 2048);
    for (int i = 1; i <= 2048; ++i) t.Add(QString::number(i), "");
    EXPECT_EQ(t.slotCapacity(), 2048);
    t.Add("2049", "");
    // The 2049th entry grows the capacity by 1024, from 2048 to 3072.
    EXPECT_EQ(t.slotCapacity(), 3072);
    EXPECT_EQ(t.slotOf("2049"), 2049);
    t.RemoveAll();
    EXPECT_EQ(t.count(), 0);
    EXPECT_EQ(t.slotCapacity(), 2048);
    // After SetSize(10, 100, 7) the capacity is 100 and each growth adds 7, so the 101st entry
    // brings it to 107.
    t.SetSize(10, 100, 7);
    EXPECT_EQ(t.slotCapacity(), 100);
    t.SetSize(20, 0, 0);  // keeps the previous sizes
    EXPECT_EQ(t.slotCapacity(), 100);
    for (int i = 1; i <= 101; ++i) t.Add(QString::number(i), "");
    EXPECT_EQ(t.slotCapacity(), 107);
}
