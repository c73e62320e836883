#pragma once
#include <QString>

// Typed one-value look-ups, record counts and the three inserts.
QString GetGlassTypeName(qint16 GlassID);
qint16 GetGlassID(const QString& GlassName);
QString GetIngredientName(const QString& IngredientID);
qint32 LookupIngredientID(const QString& IngredientName);
qint32 FindIngredientID(const QString& IngredientName);  // -1 when absent
qint32 FindDrinkID(const QString& DrinkName);            // -1 when absent
double CountRecords(const QString& TableName, const QString& Filter);

qint32 AddIngredient(const QString& Ingredient, const QString& Substitute, const QString& NonAlcohol);
// Ingredient IDs are whole numbers in the file, with no 16-bit limit.
void AddDrinkIngredient(qint32 DrinkID, qint32 IngID, const QString& Amount);
void AddDrink(qint32 ID, const QString& Name, qint16 GlassType, const QString& Description,
              const QString& Favorite, const QString& Submitted, const QString& NonAlcoholic,
              const QString& CurrentStock, const QString& CurrentStockNonAlcoholic);
