/*
 * Maps text keys to text values by separate chaining. Chain links and the free list are indices
 * into one slot vector, and 0 means none, so slot 0 stays unused. Every lookup hashes the key to a
 * bucket and walks that bucket's chain in FindSlot. New slots come from the free list, which
 * GrowSlots extends in chunks and Remove pushes onto.
 */
#include "HashTable.h"

#include "RuntimeError.h"

#include <limits>

void HashTable::Class_Initialize() { SetSize(1024, 2048, 1024); }

// A ListSize or ChunkSize below 1 keeps the current value; every call empties the table and starts
// a fresh slot array of listSize slots.
void HashTable::SetSize(qint32 HashSize, qint32 ListSize, qint32 ChunkSize) {
    if (ListSize > 0) listSize = ListSize;
    if (ChunkSize > 0) chunkSize = ChunkSize;
    if (HashSize < 1) HashSize = 1;  // a table needs at least one bucket
    hashSize = HashSize;
    freeHead = 0;
    itemCount = 0;
    bucketHeads.assign(size_t(HashSize), 0);
    slotArray.assign(1, HashSlot{});
    slotArray.shrink_to_fit();
    GrowSlots(listSize);
}

void HashTable::GrowSlots(qint32 n) {
    // The new slots chain each to the next and the last to the old free head, so they are handed
    // out in index order before any slots freed earlier.
    const qint32 first = qint32(slotArray.size());
    slotArray.resize(slotArray.size() + size_t(n));
    const qint32 last = qint32(slotArray.size()) - 1;
    for (qint32 i = first; i <= last; ++i) slotArray[size_t(i)].next = i + 1;
    slotArray[size_t(last)].next = freeHead;
    freeHead = first;
}

qint32 HashTable::KeyHash(const QString& Key) const {
    qint32 h = 0;
    for (QChar c : Key) {
        // Only the low byte of each unit counts and order does not, so "AB" and "BA" both give
        // 9*65 + 9*66 = 1179, bucket 155 of 1024; the overflow check keeps h non-negative for the
        // modulo.
        const qint32 add = 9 * qint32(c.unicode() & 0xFF);
        if (h > std::numeric_limits<qint32>::max() - add) throw RuntimeError(Err::Overflow);
        h += add;
    }
    return h;
}

qint32 HashTable::FindSlot(const QString& Key, bool& Create, qint32& bucket, qint32& previous) {
    if (Key.isEmpty()) throw RuntimeError(Err::InvalidKey, QStringLiteral("Invalid key"));
    bucket = KeyHash(Key) % hashSize;
    qint32 s = bucketHeads[size_t(bucket)];
    // Stops at the match or at the chain's end; previous then holds the node before s, or the
    // tail, which is where a new slot gets linked.
    while (s != 0) {
        if (slotArray[size_t(s)].key == Key) break;
        previous = s;
        s = slotArray[size_t(s)].next;
    }
    if (Create && s == 0) {
        s = TakeFreeSlot();
        LinkSlot(s, Key, bucket, previous);
        return s;
    }
    // True on return only when a slot was made; Add relies on this to detect a duplicate.
    Create = false;
    return s;
}

qint32 HashTable::TakeFreeSlot() {
    if (freeHead == 0) GrowSlots(chunkSize);
    const qint32 s = freeHead;
    freeHead = slotArray[size_t(s)].next;
    slotArray[size_t(s)].next = 0;
    ++itemCount;
    return s;
}

void HashTable::LinkSlot(qint32 slot, const QString& Key, qint32 bucket, qint32 previous) {
    slotArray[size_t(slot)].key = Key;
    if (previous != 0)
        slotArray[size_t(previous)].next = slot;
    else
        bucketHeads[size_t(bucket)] = slot;
}

qint32 HashTable::Exists(const QString& Key) {
    bool create = false;
    qint32 bucket = 0, previous = 0;
    return FindSlot(Key, create, bucket, previous) != 0 ? -1 : 0;
}

void HashTable::Add(const QString& Key, const QString& Value) {
    bool create = true;
    qint32 bucket = 0, previous = 0;
    const qint32 s = FindSlot(Key, create, bucket, previous);
    if (!create) throw RuntimeError(Err::DuplicateKey);
    slotArray[size_t(s)].value = Value;
}

QString HashTable::item(const QString& Key) {
    bool create = false;
    qint32 bucket = 0, previous = 0;
    const qint32 s = FindSlot(Key, create, bucket, previous);
    return s == 0 ? QString() : slotArray[size_t(s)].value;
}

void HashTable::setItem(const QString& Key, const QString& Value) {
    bool create = true;
    qint32 bucket = 0, previous = 0;
    const qint32 s = FindSlot(Key, create, bucket, previous);
    slotArray[size_t(s)].value = Value;
}

void HashTable::Remove(const QString& Key) {
    bool create = false;
    qint32 bucket = 0, previous = 0;
    const qint32 s = FindSlot(Key, create, bucket, previous);
    if (s == 0) throw RuntimeError(Err::InvalidProcedureCall);
    if (previous != 0)
        slotArray[size_t(previous)].next = slotArray[size_t(s)].next;
    else
        bucketHeads[size_t(bucket)] = slotArray[size_t(s)].next;
    // The removed slot keeps its key and value text until reused, and becomes the next slot
    // TakeFreeSlot hands out.
    slotArray[size_t(s)].next = freeHead;
    freeHead = s;
    --itemCount;
}

void HashTable::RemoveAll() { SetSize(hashSize, listSize, chunkSize); }

QStringList HashTable::Keys() const {
    QStringList out;
    out.reserve(itemCount);
    // Order is by bucket, then by insertion within each chain; Values walks identically, so both
    // lists line up.
    for (qint32 b = 0; b < hashSize; ++b)
        for (qint32 s = bucketHeads[size_t(b)]; s != 0; s = slotArray[size_t(s)].next) out.append(slotArray[size_t(s)].key);
    return out;
}

QStringList HashTable::Values() const {
    QStringList out;
    out.reserve(itemCount);
    for (qint32 b = 0; b < hashSize; ++b)
        for (qint32 s = bucketHeads[size_t(b)]; s != 0; s = slotArray[size_t(s)].next) out.append(slotArray[size_t(s)].value);
    return out;
}

qint32 HashTable::slotOf(const QString& Key) {
    bool create = false;
    qint32 bucket = 0, previous = 0;
    return FindSlot(Key, create, bucket, previous);
}
