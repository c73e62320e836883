/*
 * These tests cover the decimal rounding helper, the blood-alcohol number reader, its bands and
 * its level formula, and the blood-alcohol and conversion windows. The pure functions are checked
 * against tables and, over whole ranges of entries, against the oracle functions. The window tests
 * go through BalTest and ConversionTest helpers: each helper fills the boxes and combos, clicks
 * the button and reads back the result box. Message boxes are counted through
 * MsgBoxScript::shown(), which a test clears before each case when it needs a count for that case
 * alone.
 */
#include "BloodAlcohol.h"
#include "DecimalRounding.h"
#include "MainWindowFixture.h"
#include "Oracle.h"
#include "VolumeUnits.h"
#include "frmBAL.h"
#include "frmConversionCalc.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <cmath>
#include <limits>
#include <map>

namespace {
template <class T>
T* control(QWidget* window, const char* name) {
    // A missing control records a non-fatal failure that names it, and the null is still returned
    // to the caller.
    T* c = window->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
}

const QString Sober = "You are completely sober";
const QString Slight = "Slight mood changes";
const QString Legally = "Legally drunk, deterioration of reaction time and control.";
const QString Impaired = "Impaired balance, movement, and coordination. Difficulty standing, walking, talking.";
const QString Decreased = "Decreased pain and sensation. Erratic emotions.";
// Diminished and Loss end in a space. That space is part of the text the window must show.
const QString Diminished = "Diminished reflexes. Semi-consciousness. ";
const QString Loss = "Loss of consciousness. Very limited reflexes. Anesthetic effects. ";
const QString Death = "Death from respiratory arrest";

// The message the level's band names, from the band table's edges.
QString bandOf(long long level) {
    // Levels are in ten-thousandths, so 200 stands for 0.02. The two lowest bands exclude their
    // upper edge, and every band after them includes it. Example: 799 is Slight and 800 is
    // Legally; 1500 is Legally and 1501 is Impaired.
    if (level < 200) return Sober;
    if (level < 800) return Slight;
    if (level <= 1500) return Legally;
    if (level <= 2000) return Impaired;
    if (level <= 3000) return Decreased;
    if (level <= 4000) return Diminished;
    if (level <= 5000) return Loss;
    return Death;
}
}  // namespace

// RoundToPlaces returns value × 10^places as a whole number, rounding a half on the exact binary
// value to even. 0.1875 is exact, so 187.5 goes to 188. 2.0035 is stored just below the half, so
// it gives 2003. The result is empty when the scaled value is NaN, infinite or beyond qint64.
// 9.2e14 × 10^4 = 9.2e18 still fits; 9.3e18 does not.
TEST(DecimalRoundingTest, RoundsTheExactBinaryValueHalvesToEven) {
    struct Case {
        double value;
        int places;
        std::optional<qint64> expected;
    } cases[] = {
        {0.1875, 3, 188},   // a true half: up to the even 188
        {0.0625, 3, 62},    // a true half: down to the even 62
        {-0.1875, 3, -188}, {0.03125, 4, 312},
        {2.0035, 3, 2003},  // held just below the half
        {2.0005, 3, 2001},  // held just above it
        {1.2345, 4, 12345}, {1.2345, 3, 1234},
        {0.6999999999999999, 4, 7000},
        {40.82373220, 4, 408237},
        {0, 4, 0}, {5e-324, 4, 0}, {-5e-324, 4, 0},
        {9.2e14, 4, 9200000000000000000LL},
        {9.3e14, 4, std::nullopt}, {-9.3e14, 4, std::nullopt}, {1e300, 3, std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), 4, std::nullopt},
        {std::numeric_limits<double>::infinity(), 3, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(RoundToPlaces(c.value, c.places), c.expected) << c.value;
}

// Spaces may surround the number, but a tab is refused. One sign and one decimal point are
// allowed, and halves round to even: 1.5 and 2.5 both give 2. A result past qint32 is refused, so
// 2147483647.5, which would round to 2147483648, gives nothing.
TEST(BloodAlcoholTest, WholeNumbersAsTyped) {
    struct Case {
        const char* text;
        std::optional<qint32> expected;
    } cases[] = {
        {"90", 90}, {" 90 ", 90}, {"+7", 7}, {"-3", -3}, {"5.", 5}, {".5", 0}, {"0.4", 0}, {"0.51", 1},
        {"0.50001", 1}, {"1.5", 2}, {"2.5", 2}, {"3.5", 4}, {"-1.5", -2}, {"-2.5", -2},
        {"2147483647", 2147483647}, {"-2147483648", std::numeric_limits<qint32>::min()},
        {"2147483646.5", 2147483646}, {"2147483647.5", std::nullopt}, {"2147483648", std::nullopt},
        {"99999999999999999999", std::nullopt}, {"", std::nullopt}, {"  ", std::nullopt}, {"abc", std::nullopt},
        {"1.2.3", std::nullopt}, {".", std::nullopt}, {"+", std::nullopt}, {"1,5", std::nullopt},
        {"1e3", std::nullopt}, {"- 1", std::nullopt}, {"1 2", std::nullopt}, {"\t1", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadWholeNumber(c.text), c.expected) << c.text;
}

TEST(BloodAlcoholTest, BandsAndTheirEdges) {
    const std::pair<Fixed, QString> cases[] = {
        {-120, Sober},      {0, Sober},        {199, Sober},       {200, Slight},      {799, Slight},
        {800, Legally},     {1500, Legally},   {1501, Impaired},   {2000, Impaired},   {2001, Decreased},
        {3000, Decreased},  {3001, Diminished}, {4000, Diminished}, {4001, Loss},      {5000, Loss},
        {5001, Death},      {14000, Death},
    };
    for (const auto& [level, message] : cases) EXPECT_EQ(BloodAlcoholEffect(level), message) << level;

    // FixedText divides by 10000 and drops trailing zeros and a bare point: 2700 gives "0.27" and
    // 10000 gives "1". A negative level keeps its sign.
    const std::pair<Fixed, QString> texts[] = {{580, "0.058"}, {14000, "1.4"}, {2700, "0.27"}, {0, "0"},
                                               {10000, "1"},   {-120, "-0.012"}, {123456789, "12345.6789"}};
    for (const auto& [level, text] : texts) EXPECT_EQ(FixedText(level), text) << level;
}

// Every entry the boxes accept (up to four characters of weight, three of
// drinks and hours) against the steps done with decimal strings: the weight
// decides the factor, drinks and hours the rest.
TEST(BloodAlcoholTest, EveryAcceptedEntryFollowsTheFixedPointSteps) {
    // Weights run from -999 to 9999, the range that four characters allow, for both sexes.
    std::map<long long, int> weightOfFactor;  // one weight per distinct level of one drink
    for (int weight = -999; weight <= 9999; ++weight)
        for (bool male : {false, true}) {
            long long expected = 0;
            const BloodAlcohol got = BloodAlcoholLevel(weight, 1, 0, male);
            // A weight the oracle refuses must come back as ZeroWeight from the code under test.
            if (!oracle::bloodAlcohol(weight, 1, 0, male, expected)) {
                ASSERT_EQ(got.status, BloodAlcohol::ZeroWeight) << weight;
                continue;
            }
            ASSERT_EQ(got.status, BloodAlcohol::Ok) << weight;
            ASSERT_EQ(got.level, expected) << weight << (male ? " male" : " female");
            // The key packs the one-drink level and the sex into one number. emplace keeps the
            // first weight for each key, so the lowest weight stands for every weight that gives
            // the same factor. The drinks loop below then runs once per distinct factor rather
            // than once per weight.
            weightOfFactor.emplace(expected * 2 + male, weight);
        }
    for (const auto& [key, weight] : weightOfFactor) {
        // The test is != 0 and not == 1 because a weight below zero gives a negative level, and in
        // C++ a negative odd key % 2 is -1.
        const bool male = key % 2 != 0;
        // Hours are held at 7 here. Below, weight, drinks and sex are held at 90 lb, 3 drinks and
        // female while the hours vary.
        for (int drinks = -99; drinks <= 999; ++drinks) {
            long long expected = 0;
            ASSERT_TRUE(oracle::bloodAlcohol(weight, drinks, 7, male, expected));
            ASSERT_EQ(BloodAlcoholLevel(weight, drinks, 7, male).level, expected) << weight << " lb, " << drinks;
        }
    }
    for (int hours = -99; hours <= 999; ++hours) {
        long long expected = 0;
        ASSERT_TRUE(oracle::bloodAlcohol(90, 3, hours, false, expected));
        ASSERT_EQ(BloodAlcoholLevel(90, 3, hours, false).level, expected) << hours << " h";
    }
}

class BalTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        bal = &Forms::get<frmBAL>();
    }
    QLineEdit* box(const char* name) { return control<QLineEdit>(bal, name); }
    QComboBox* cmbSex() { return control<QComboBox>(bal, "cmbSex"); }
    QScrollBar* VScroll1() { return control<QScrollBar>(bal, "VScroll1"); }
    QString description() { return control<QLabel>(bal, "lblDescription")->text(); }

    // Returns the txtBAL text and the description label after cmdCalculate is clicked, with all
    // four entries set first.
    std::pair<QString, QString> calculate(const QString& weight, const QString& sex, const QString& drinks,
                                          const QString& hours) {
        box("txtWeight")->setText(weight);
        // "~" types the text into the box instead of choosing an item.
        if (sex.startsWith('~')) {
            // Index 1 (Female) is chosen first, then its edit text is replaced with the typed
            // rest. The box then reads the typed text, not a chosen item.
            cmbSex()->setCurrentIndex(1);
            cmbSex()->setEditText(sex.mid(1));
        } else {
            cmbSex()->setCurrentIndex(cmbSex()->findText(sex));
        }
        box("txtDrinks")->setText(drinks);
        box("txtHours")->setText(hours);
        control<QPushButton>(bal, "cmdCalculate")->click();
        return {box("txtBAL")->text(), description()};
    }

    frmBAL* bal = nullptr;
};

TEST_F(BalTest, OpensWithItsDefaultsAndLimits) {
    EXPECT_EQ(bal->windowTitle(), "Calculate Blood Alcohol Level");
    EXPECT_EQ(bal->size(), QSize(294, 308));
    EXPECT_EQ(box("txtWeight")->text(), "90");
    EXPECT_EQ(box("txtDrinks")->text(), "1");
    EXPECT_EQ(box("txtHours")->text(), "1");
    EXPECT_EQ(box("txtBAL")->text(), "");
    EXPECT_TRUE(box("txtBAL")->isReadOnly());
    EXPECT_EQ(description(), "");
    EXPECT_EQ(box("txtWeight")->maxLength(), 4);
    EXPECT_EQ(box("txtDrinks")->maxLength(), 3);
    EXPECT_EQ(box("txtHours")->maxLength(), 3);
    EXPECT_EQ(cmbSex()->currentText(), "Female");
    EXPECT_EQ(cmbSex()->itemText(0), "Male");
    EXPECT_EQ(cmbSex()->itemText(1), "Female");
    EXPECT_EQ(cmbSex()->count(), 2);
    EXPECT_EQ(control<QLabel>(bal, "Label5")->text(), "12 oz Beer, 5 oz wine, or 1.25 oz hard liquor");
    EXPECT_TRUE(control<QLabel>(bal, "Label5")->font().italic());
    EXPECT_EQ(control<QLabel>(bal, "Label7")->text(),
              "This should be used as an estimate.  If you drink and need to drive have a designated driver.");
    EXPECT_FALSE(control<QPushButton>(bal, "cmdCalculate")->isDefault());
    // Fixed in size, yet it can be minimised.
    EXPECT_TRUE(bal->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(bal->windowFlags() & Qt::WindowMaximizeButtonHint);
    // The scroll bar starts at its own minimum, 90, which matches the weight box's default.
    EXPECT_EQ(VScroll1()->minimum(), 90);
    EXPECT_EQ(VScroll1()->maximum(), 350);
    EXPECT_EQ(VScroll1()->value(), 90);
}

TEST_F(BalTest, KnownEstimatesAndTheirMessages) {
    struct Case {
        const char *weight, *sex, *drinks, *hours, *shown;
        QString message;
    } cases[] = {
        {"90", "Female", "1", "1", "0.058", Slight},
        {"90", "Male", "1", "1", "0.044", Slight},
        {"150", "Male", "4", "1", "0.128", Legally},
        {"150", "Female", "4", "1", "0.156", Impaired},
        {"120", "Female", "6", "2", "0.27", Decreased},
        {"90", "Female", "20", "0", "1.4", Death},
        {"90", "Female", "0", "1", "0.0000", Sober},  // -0.012
        {"90", "Female", "2", "1", "0.128", Legally},
        {"90", "Female", "1.5", "1", "0.128", Legally},  // counts as 2
        {"90", "Female", "2.5", "1", "0.128", Legally},  // counts as 2
        {" 90 ", "Female", " 2", "1 ", "0.128", Legally},
        {"90", "~Male", "1", "1", "0.044", Slight},    // typed exactly: chosen
        {"90", "~male", "1", "1", "0.058", Slight},    // anything else is female
        {"-90", "Female", "1", "1", "0.0000", Sober},  // used as it is
    };
    for (const Case& c : cases) {
        const auto [shown, message] = calculate(c.weight, c.sex, c.drinks, c.hours);
        EXPECT_EQ(shown, c.shown) << c.weight << " " << c.sex << " " << c.drinks << " " << c.hours;
        EXPECT_EQ(message, c.message) << c.weight << " " << c.sex << " " << c.drinks << " " << c.hours;
    }
    EXPECT_TRUE(MsgBoxScript::shown().isEmpty());
}

// Every digit shown must match the formula's fixed-point steps, whatever the
// entries; plain floating point would drift from them.
TEST_F(BalTest, ShownLevelFollowsTheFixedPointStepsForAnyEntries) {
    QSet<QString> messages;
    int differsFromPlainDouble = 0;
    for (int weight : {1, 2, 45, 89, 90, 95, 100, 120, 133, 150, 151, 187, 200, 275, 350, 999, 9999, -90})
        for (int drinks : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 17, 20, 24, 30, 99, 999, -1})
            for (int hours : {0, 1, 2, 3, 4, 5, 8, 12, 24, 99})
                for (bool male : {false, true}) {
                    long long level = 0;
                    ASSERT_TRUE(oracle::bloodAlcohol(weight, drinks, hours, male, level));
                    // A non-negative level is formatted to four places, then the trailing zeros
                    // and any bare point are stripped. 580 becomes "0.0580" and then "0.058"; 0
                    // becomes "0"; 10000 becomes "1".
                    const QString expected = level < 0 ? QStringLiteral("0.0000")
                                                       : QString::number(double(level) / 10000, 'f', 4)
                                                             .remove(QRegularExpression("\\.?0+$"));
                    const auto [shown, message] = calculate(QString::number(weight), male ? "Male" : "Female",
                                                            QString::number(drinks), QString::number(hours));
                    ASSERT_EQ(shown, expected) << weight << " lb, " << drinks << " drinks, " << hours << " h, "
                                               << (male ? "male" : "female");
                    ASSERT_EQ(message, bandOf(level)) << shown.toStdString();
                    messages.insert(message);
                    // The same formula in plain doubles: kilograms from pounds, then the sex
                    // factor, the drink weight, and 0.012 taken off per hour.
                    const double plain = (23.36 / (weight / 2.2046 * (male ? 0.58 : 0.49) * 1000)) * 0.806 * 100 *
                                             drinks * 0.7 - hours * 0.012;
                    // 0.00005 is half the last digit shown. A gap larger than that would change
                    // the shown digits.
                    if (std::fabs(plain - double(level) / 10000) > 0.00005) ++differsFromPlainDouble;
                }
    EXPECT_EQ(messages.size(), 8);  // every band is reached
    // At least one entry in the grid must make plain doubles drift, or this test could not tell
    // fixed-point steps from plain arithmetic.
    EXPECT_GT(differsFromPlainDouble, 0);
}

TEST_F(BalTest, RefusesWhatIsNotANumberOrAZeroWeight) {
    // A valid result, 0.058 and Slight, is shown first. Each refusal below must then leave that
    // result unchanged.
    calculate("90", "Female", "1", "1");
    struct Case {
        const char *weight, *drinks, *hours, *focus;
    } cases[] = {
        {"", "1", "1", "txtWeight"},   {"abc", "1", "1", "txtWeight"}, {"9.9.", "1", "1", "txtWeight"},
        {"90", "", "1", "txtDrinks"},  {"90", "1,5", "1", "txtDrinks"}, {"90", ".", "1", "txtDrinks"},
        {"90", "1", "x", "txtHours"},  {"90", "1", "1e2", "txtHours"},
        {"0", "1", "1", "txtWeight"},  {"0.4", "1", "1", "txtWeight"}, {"-0", "5", "1", "txtWeight"},
    };
    for (const Case& c : cases) {
        MsgBoxScript::shown().clear();
        const auto [shown, message] = calculate(c.weight, "Female", c.drinks, c.hours);
        EXPECT_EQ(shown, "0.058") << c.weight << "/" << c.drinks << "/" << c.hours;
        EXPECT_EQ(message, Slight);
        ASSERT_EQ(MsgBoxScript::shown().size(), 1) << c.weight << "/" << c.drinks << "/" << c.hours;
        EXPECT_EQ(MsgBoxScript::shown().first().title, "Invalid Input");
        // Focus must land on the box whose entry was refused.
        EXPECT_EQ(bal->focusWidget() ? bal->focusWidget()->objectName() : QString(), c.focus);
    }
}

TEST_F(BalTest, ScrollBarStepsFromItsOwnValueWithinItsRange) {
    // At the minimum, a step down changes nothing. One step up adds 5, so 90 becomes 95.
    VScroll1()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(box("txtWeight")->text(), "90");
    VScroll1()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(box("txtWeight")->text(), "95");
    VScroll1()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(box("txtWeight")->text(), "90");

    // Typing a weight does not move the scroll bar. The next step starts from the bar's own value,
    // so 90 becomes 95 and not 205, and a page step from there lands on 100.
    box("txtWeight")->setText("200");
    VScroll1()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(box("txtWeight")->text(), "95");
    VScroll1()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(box("txtWeight")->text(), "100");

    VScroll1()->setValue(350);
    EXPECT_EQ(box("txtWeight")->text(), "350");
    // At the maximum, 350, a further step leaves both the bar and the box unchanged.
    VScroll1()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(VScroll1()->value(), 350);
    EXPECT_EQ(box("txtWeight")->text(), "350");
}

class ConversionTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        calc = &Forms::get<frmConversionCalc>();
    }
    QLineEdit* txtIn() { return control<QLineEdit>(calc, "txtIn"); }
    QLineEdit* txtOut() { return control<QLineEdit>(calc, "txtOut"); }
    QComboBox* cmbIn() { return control<QComboBox>(calc, "cmbIn"); }
    QComboBox* cmbOut() { return control<QComboBox>(calc, "cmbOut"); }
    void convert() { control<QPushButton>(calc, "cmdConvert")->click(); }
    // Sets the amount and both unit indices, clicks cmdConvert, and returns the output box text.
    QString convert(const QString& amount, int from, int to) {
        txtIn()->setText(amount);
        cmbIn()->setCurrentIndex(from);
        cmbOut()->setCurrentIndex(to);
        convert();
        return txtOut()->text();
    }
    QString convert(const QString& amount, const QString& from, const QString& to) {
        // A name missing from a combo makes findText return -1.
        return convert(amount, cmbIn()->findText(from), cmbOut()->findText(to));
    }

    frmConversionCalc* calc = nullptr;
};

TEST_F(ConversionTest, OpensAtSevenHundredFiftyMillilitersToOunces) {
    EXPECT_EQ(calc->windowTitle(), "Conversion Calculator");
    EXPECT_EQ(calc->size(), QSize(381, 86));
    for (QComboBox* combo : {cmbIn(), cmbOut()}) {
        ASSERT_EQ(combo->count(), 22);
        // Both combos list the same 22 units, in the oracle's order.
        for (int i = 0; i < 22; ++i) EXPECT_EQ(combo->itemText(i), oracle::units[i].name);
    }
    EXPECT_EQ(txtIn()->text(), "750");
    EXPECT_EQ(txtIn()->maxLength(), 5);
    EXPECT_EQ(cmbIn()->currentIndex(), 21);
    EXPECT_EQ(cmbOut()->currentIndex(), 4);
    EXPECT_EQ(txtOut()->text(), "");
    EXPECT_TRUE(txtOut()->isReadOnly());
    EXPECT_FALSE(control<QPushButton>(calc, "cmdConvert")->isDefault());
    EXPECT_FALSE(calc->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // Index 21 to index 4 is the opening pair, so the first click turns 750 into 25.35.
    convert();
    EXPECT_EQ(txtOut()->text(), "25.35");
}

// A read-only box shows its text whole when the end of the text is shown
// from the same place as its start: nothing scrolls out of sight.
static bool showsWhole(QLineEdit* box) {
    // A text wider than the box scrolls when the cursor moves to its end, so the two grabs then
    // differ. The cursor is put back at the start afterwards.
    box->setCursorPosition(0);
    const QImage start = box->grab().toImage();
    box->end(false);
    const QImage end = box->grab().toImage();
    box->setCursorPosition(0);
    return start == end;
}

TEST_F(ConversionTest, TheLongestResultIsShownWhole) {
    calc->show();
    QLineEdit* out = txtOut();
    out->setText("12345678901234567890");
    // A 20-digit text must fail this check; otherwise showsWhole could pass without ever seeing
    // hidden digits.
    ASSERT_FALSE(showsWhole(out)) << "the check sees hidden digits";

    EXPECT_EQ(convert("99999", "Ounce", "Milliliter"), "2958550.296");
    EXPECT_TRUE(showsWhole(out));
    // The largest amount gives the longest results.
    QString longest;
    // All 484 unit pairs are tried at the largest accepted amount, 99999. The longest result, 13
    // characters, comes from Gallon to Milliliter.
    for (int from = 0; from < 22; ++from)
        for (int to = 0; to < 22; ++to) {
            const QString shown = convert("99999", from, to);
            EXPECT_TRUE(showsWhole(out)) << shown.toStdString();
            if (shown.size() > longest.size()) longest = shown;
        }
    EXPECT_EQ(longest.size(), 13) << longest.toStdString();
    EXPECT_EQ(longest, convert("99999", "Gallon", "Milliliter"));
    // The row still fits the window's fixed width, and the units show whole.
    EXPECT_LE(cmbOut()->geometry().right(), calc->width());
    // The output box must end before the right combo starts, and that combo must lie within the
    // fixed window width.
    EXPECT_LT(out->geometry().right(), cmbOut()->geometry().left());
    for (QComboBox* units : {cmbIn(), cmbOut()}) {
        units->setCurrentIndex(units->findText("English Fifth"));
        EXPECT_TRUE(showsWhole(units->lineEdit())) << units->objectName().toStdString();
    }
}

// The shown text drops trailing zeros: one Fifth is "2" Tenths, not "2.000".
TEST_F(ConversionTest, KnownConversions) {
    struct Case {
        const char *amount, *from, *to, *shown;
    } cases[] = {
        {"750", "Milliliter", "Ounce", "25.35"},   {"1", "Ounce", "Milliliter", "29.586"},
        {"1", "Jigger", "Ounce", "1.5"},           {"3", "Teaspoon", "Tablespoon", "1"},
        {"1", "Teaspoon", "Splash", "2.667"},      {"1", "Dash", "Teaspoon", "0.188"},
        {"1", "Fifth", "Tenth", "2"},              {"1", "Tenth", "Ounce", "12.7"},
        {"1", "Gallon", "Ounce", "128"},           {"1", "Split", "Ounce", "6"},
        {"1", "Ounce", "Miniature", "0.5"},        {"1.5", "Ounce", "Tablespoon", "3"},
        {"9998", "Teaspoon", "Dash", "53322.67"},  // single precision keeps 7 digits
        {"9998", "Teaspoon", "Jigger", "1110.889"},
        {"1.", "Pint", "Ounce", "16"},             {".5", "Cup", "Ounce", "4"},
        {"0", "Liter", "Ounce", "0"},              {".0001", "Ounce", "Dash", "0.003"},
    };
    for (const Case& c : cases) EXPECT_EQ(convert(c.amount, c.from, c.to), c.shown) << c.amount << " " << c.from << " to " << c.to;
    EXPECT_TRUE(MsgBoxScript::shown().isEmpty());
}

// Single precision between whole-number units, double otherwise: the shown
// digits follow the steps for every pair of units.
TEST_F(ConversionTest, EveryUnitPairFollowsItsArithmetic) {
    // Each of the 16 amounts is sent as typed, including ".5" and "1.", and every one of the 484
    // pairs is compared with oracle::convert on the same string.
    const char* amounts[] = {"1", "750", "0.5", ".5", "1.", "99999", "12.34", "9998", ".001", "0",
                             "3", "2.5", "0.125", "1.005", "7.777", "333.3"};
    for (const char* amount : amounts)
        for (int from = 0; from < 22; ++from)
            for (int to = 0; to < 22; ++to)
                ASSERT_EQ(convert(amount, from, to), QString::fromStdString(oracle::convert(amount, from, to)))
                    << amount << " " << oracle::units[from].name << " to " << oracle::units[to].name;
}

TEST_F(ConversionTest, CharacterCheckRefusesAndEmptiesTheAmount) {
    // The opening conversion puts 25.35 in the output box. Each refused amount must leave that
    // value in place.
    convert();
    bool ok = true;
    for (const char* amount : {"1,5", "-2", "1 5", "1/2", " 1", "abc", "1e3"}) {
        MsgBoxScript::shown().clear();
        // The answer is not used: OK and Cancel alike.
        MsgBoxScript::queueAnswer((ok = !ok) ? vbOK : vbCancel);
        EXPECT_EQ(convert(amount, "Ounce", "Dash"), "25.35") << amount;
        ASSERT_EQ(MsgBoxScript::shown().size(), 1) << amount;
        EXPECT_EQ(MsgBoxScript::shown().first().prompt, "Non-numeric character entered");
        EXPECT_EQ(MsgBoxScript::shown().first().title, "Invalid Input");
        // Each refused amount shows exactly one OK/Cancel box, and the amount box is then emptied.
        EXPECT_EQ(MsgBoxScript::shown().first().buttons, vbOKCancel);
        EXPECT_EQ(txtIn()->text(), "") << amount;
    }
}

TEST_F(ConversionTest, NothingHappensWithoutAnAmountOrAChosenUnit) {
    convert();
    // An empty amount converts nothing and shows no message box.
    EXPECT_EQ(convert("", "Ounce", "Dash"), "25.35");

    txtIn()->setText("2");
    // "Litre" is not an item in the list, so the click leaves the output unchanged.
    cmbIn()->setEditText("Litre");
    convert();
    EXPECT_EQ(txtOut()->text(), "25.35");
    cmbIn()->setEditText("Ounce");  // typed exactly: chosen
    cmbOut()->setEditText("Dash");
    convert();
    // Units typed exactly as listed count as chosen: 2 ounces give 64 dashes.
    EXPECT_EQ(txtOut()->text(), "64");
    EXPECT_TRUE(MsgBoxScript::shown().isEmpty());

    // A misplaced point gives one Invalid Input box. Unlike a refused character, it leaves the
    // typed amount in the box.
    for (const char* amount : {".", "1.2.", "..", "1.2.3"}) {
        MsgBoxScript::shown().clear();
        EXPECT_EQ(convert(amount, "Ounce", "Dash"), "64") << amount;
        ASSERT_EQ(MsgBoxScript::shown().size(), 1) << amount;
        EXPECT_EQ(MsgBoxScript::shown().first().title, "Invalid Input");
        EXPECT_EQ(txtIn()->text(), amount);  // left for the user to mend
    }
}
