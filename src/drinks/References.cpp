/*
 * Reads the substitute-group and tip tables. OtherSubstitutes takes two reads. The first finds the
 * ingredient's group number, taking the row spelt exactly as given first. The second lists every
 * ingredient carrying that number. TipText uses the same ordering to prefer a title spelt exactly
 * as given.
 */
#include "References.h"

#include "DBLib.h"

void ReadSubstituteIngredients(const std::function<void(const QString&)>& name) {
    RecordsetPtr rs = OpenReadOnlyRecordset(QStringLiteral("SELECT * FROM Ingredients WHERE Substitute IS NOT NULL"));
    for (; !rs->eof(); rs->moveNext()) name(rs->field(QStringLiteral("Ingredient")).toString());
    rs->close();
}

std::optional<QStringList> OtherSubstitutes(const QString& ingredient) {
    // Only a row that has a group can give one.
    RecordsetPtr group = OpenReadOnlyRecordset(
        QStringLiteral("SELECT Substitute FROM Ingredients WHERE Ingredient = ? AND Substitute IS NOT NULL "
                       "ORDER BY (Ingredient = ? COLLATE BINARY) DESC"),
        {ingredient, ingredient});
    // No row means no group, returned as none. An ingredient alone in its group gives an empty
    // list instead.
    if (group->eof()) return std::nullopt;
    const QVariant number = group->field(0);
    group->close();

    QStringList others;
    RecordsetPtr rs = OpenReadOnlyRecordset(QStringLiteral("SELECT * FROM Ingredients WHERE Substitute = ?"), {number});
    for (; !rs->eof(); rs->moveNext()) {
        const QString name = rs->field(QStringLiteral("Ingredient")).toString();
        // This comparison keeps case. Given "rum" while the row is stored as "RUM", the first read
        // still finds the row, but "RUM" is listed among the others.
        if (name != ingredient) others << name;
    }
    rs->close();
    return others;
}

void ReadTipTitles(const std::function<void(const QString&)>& title) {
    RecordsetPtr rs = OpenReadOnlyRecordset(QStringLiteral("SELECT * FROM Tips"));
    for (; !rs->eof(); rs->moveNext()) title(rs->field(QStringLiteral("Title")).toString());
    rs->close();
}

QString TipText(const QString& title) {
    // An empty title returns at once, without opening a recordset.
    if (title.isEmpty()) return {};
    RecordsetPtr rs = OpenReadOnlyRecordset(
        QStringLiteral("SELECT Description FROM Tips WHERE Title = ? ORDER BY (Title = ? COLLATE BINARY) DESC"),
        {title, title});
    QString text;
    if (!rs->eof()) text = rs->field(0).toString();  // a Null description reads as ""
    rs->close();
    return text;
}
