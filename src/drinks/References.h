#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Every ingredient that belongs to a substitute group, in the engine's
// order, each name handed to `name` as it is read.
void ReadSubstituteIngredients(const std::function<void(const QString&)>& name);
// The other ingredients of the ingredient's substitute group, in the
// engine's order; none when it has no group. Names compare without case:
// the row spelt exactly as given is taken first.
std::optional<QStringList> OtherSubstitutes(const QString& ingredient);

// Every tip's title, in the table's order, each handed to `title` as it is read.
void ReadTipTitles(const std::function<void(const QString&)>& title);
// The text of the tip with the title (the one spelt exactly so first); empty
// for no title, a missing tip or a tip without text.
QString TipText(const QString& title);
