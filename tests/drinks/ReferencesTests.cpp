/*
 * Checks the substitute-group and tip lookups against the test database, with rows inserted on top
 * of the fixture's own. Each test first compares the full listing and then runs a table of chosen
 * names through the single lookup.
 */
#include "DBLib.h"
#include "References.h"
#include "TestFixture.h"

#include <optional>

class ReferencesTest : public PourwiseTest {
protected:
    // The base setup comes first, and the database is opened before any test body runs SQL against
    // it.
    void SetUp() override {
        PourwiseTest::SetUp();
        openDatabase();
    }
};

TEST_F(ReferencesTest, SubstitutesListGroupedIngredientsAndTheOthersOfAGroup) {
    // Group is decided by ID, not by name. 'GRENADINE' (group 54) must not join 'Grenadine' (group
    // 53). 'Sole Member' is alone in group 55, and 907 with a NULL Substitute belongs to no group.
    ExecuteSQL(R"(INSERT INTO Ingredients (ID, Ingredient, Substitute) VALUES
        (900, 'Lime Cordial', 52), (901, 'lime cordial', 52), (902, 'Grenadine', 53), (903, 'Pomegranate Syrup', 53),
        (904, 'GRENADINE', 54), (905, 'Raspberry Syrup', 54), (906, 'Sole Member', 55), (907, 'No Group', NULL))");
    QStringList listed;
    ReadSubstituteIngredients([&](const QString& name) { listed << name; });
    // Only membership is checked, so the listing order is removed by sorting.
    listed.sort();
    EXPECT_EQ(listed, QStringList({"Bourbon", "GRENADINE", "Grenadine", "Lemon Juice", "Lime Cordial", "Pomegranate Syrup",
                                   "Raspberry Syrup", "Rye Whiskey", "Simple Syrup", "Sole Member", "lime cordial"}));

    // An empty list means the name is in a group with no other member; nullopt means no group or
    // an unknown name.
    const struct {
        const char* chosen;
        std::optional<QStringList> others;
    } cases[] = {
        {"Bourbon", QStringList{"Rye Whiskey"}},
        {"Lime Cordial", QStringList{"lime cordial"}},
        {"lime cordial", QStringList{"Lime Cordial"}},
        {"GRENADINE", QStringList{"Raspberry Syrup"}},
        {"Grenadine", QStringList{"Pomegranate Syrup"}},
        {"Sole Member", QStringList{}},
        {"No Group", std::nullopt},
        {"Nothing Like It", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(OtherSubstitutes(c.chosen), c.others) << c.chosen;
}

TEST_F(ReferencesTest, TipsListInTableOrderAndGiveTheTextOfATitle) {
    ExecuteSQL("INSERT INTO Tips (Title, Description) VALUES ('Muddling', NULL), ('shaking', 'Lowercase.')");
    QStringList titles;
    ReadTipTitles([&](const QString& title) { titles << title; });
    EXPECT_EQ(titles, QStringList({"Chilling Glassware", "Shaking", "Muddling", "shaking"}));

    // An exact-case title wins: "shaking" gets its own text, not "Shaking"'s. "CHILLING GLASSWARE"
    // still finds its tip. A NULL description, an unknown title and an empty title all give "".
    const std::pair<const char*, const char*> cases[] = {
        {"Shaking", "Shake hard for ten seconds."},
        {"shaking", "Lowercase."},
        {"CHILLING GLASSWARE", "Fill the glass with ice water while you mix."},
        {"Muddling", ""},
        {"Stirring", ""},
        {"", ""},
    };
    for (const auto& [title, text] : cases) EXPECT_EQ(TipText(title), text) << title;
}
