#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// Text-to-text map with chained buckets over one growable slot array. Freed
// slots are reused last-in first-out; the order is observable through Keys.
class HashTable {
public:
    HashTable() { Class_Initialize(); }

    void SetSize(qint32 HashSize, qint32 ListSize = 0, qint32 ChunkSize = 0);
    qint32 Exists(const QString& Key);            // -1 present, 0 absent
    void Add(const QString& Key, const QString& Value);
    QString item(const QString& Key);             // "" when absent
    void setItem(const QString& Key, const QString& Value);
    void Remove(const QString& Key);
    void RemoveAll();
    qint32 count() const { return itemCount; }
    QStringList Keys() const;
    QStringList Values() const;

    // For tests and measurements: which slot holds a key (0 = none), and
    // how many slots the array has (index 0 unused).
    qint32 slotOf(const QString& Key);
    qint32 slotCapacity() const { return qint32(slotArray.size()) - 1; }

private:
    struct HashSlot {
        QString key;
        QString value;
        qint32 next = 0;
    };

    void Class_Initialize();
    void GrowSlots(qint32 n);
    qint32 KeyHash(const QString& Key) const;
    qint32 FindSlot(const QString& Key, bool& Create, qint32& bucket, qint32& previous);
    qint32 TakeFreeSlot();
    void LinkSlot(qint32 slot, const QString& Key, qint32 bucket, qint32 previous);

    std::vector<qint32> bucketHeads;
    std::vector<HashSlot> slotArray;
    qint32 freeHead = 0;
    qint32 hashSize = 0;
    qint32 listSize = 0;
    qint32 chunkSize = 0;
    qint32 itemCount = 0;
};
