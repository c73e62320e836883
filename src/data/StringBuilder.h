#pragma once
#include <QString>
#include <QStringList>

// A list of string parts joined on demand.
class StringBuilder {
public:
    StringBuilder() { Class_Initialize(); }

    QStringList Items() const;  // every part, in order (at most 32768)
    void AppendElement(QString newStr);
    bool UpdateElement(qint32 elementId, const QString& newElementStr);
    QString GetElement(qint32 elementId) const;
    bool removeLastElement();
    qint32 Elements() const { return partCount; }
    QString toString() const;
    QString toDelimitedString(const QString& Delimiter) const;
    void Reset();

private:
    void Class_Initialize();

    QStringList parts;
    qint32 partCount = 0;
};
