/*
 * Tests the text helpers built on the code page: EncodeText and DecodeText, the StringBuilder
 * element list, ProperCase, Trim and UCase. EncodeText and DecodeText shift each character's code
 * by EncodingShift, rotating over the range 1 to 255. Encoding keeps the length, never produces
 * NUL, and throws RuntimeError in either direction past 32767 characters. UCase is checked to keep
 * its result inside the code page.
 */
#include "CodePage.h"
#include "Lib.h"
#include "RuntimeError.h"
#include "StringBuilder.h"

#include <gtest/gtest.h>

TEST(Encoding, RoundTripsEveryCodeAndKeepsLength) {
    QString all;
    // Codes 1 to 255 are every code the rotation maps, so decoding must give back exactly the same
    // string.
    for (int code = 1; code <= 255; ++code) all.append(CodePage::ansiChar(code));
    const QString encoded = EncodeText(all);
    EXPECT_EQ(encoded.size(), all.size());
    EXPECT_FALSE(encoded.contains(QChar(0)));
    EXPECT_EQ(DecodeText(encoded), all);
}

TEST(Encoding, RotatesOverCodes1To255) {
    // With the shift applied, high becomes 256, which wraps to 1 rather than 0, so 0 is never an
    // encoded code.
    const int high = 255 - EncodingShift + 1;  // high + shift = 256 -> 1
    EXPECT_EQ(CodePage::ansiCode(EncodeText(QString(CodePage::ansiChar(high))).at(0)), 1);
    // "A" is code 65, so its encoded code is 65 plus the shift.
    EXPECT_EQ(CodePage::ansiCode(EncodeText(QStringLiteral("A")).at(0)), 65 + EncodingShift);
    // Code 0 comes back as code 255.
    EXPECT_EQ(CodePage::ansiCode(DecodeText(EncodeText(QString(QChar(0)))).at(0)), 255);
    // A character outside the code page becomes '?'.
    EXPECT_EQ(DecodeText(EncodeText(QString(QChar(0x0100)))), "?");
}

TEST(Encoding, NullAndEmptyGiveEmpty) {
    // A null QVariant gives an empty string in both directions rather than throwing.
    EXPECT_EQ(EncodeText(QVariant()), "");
    EXPECT_EQ(DecodeText(QVariant()), "");
    EXPECT_EQ(EncodeText(QString("")), "");
}

TEST(Encoding, LengthLimitIs32767) {
    EXPECT_EQ(EncodeText(QString(32767, 'x')).size(), 32767);
    try {
        // One character past the limit must throw, and the error number must be Err::Overflow.
        EncodeText(QString(32768, 'x'));
        FAIL() << "no overflow";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), Err::Overflow);
    }
    EXPECT_THROW(DecodeText(QString(32768, 'x')), RuntimeError);
}

TEST(StringBuilderTest, Members) {
    StringBuilder sb;
    EXPECT_EQ(sb.toString(), "");
    EXPECT_EQ(sb.toDelimitedString(","), "");
    // Removing from an empty builder reports false rather than throwing.
    EXPECT_FALSE(sb.removeLastElement());
    sb.AppendElement("a");
    sb.AppendElement("b");
    EXPECT_TRUE(sb.removeLastElement());
    EXPECT_EQ(sb.toString(), "a");
    sb.AppendElement("c");
    EXPECT_EQ(sb.toString(), "ac");
    sb.AppendElement("d");
    // The delimiter goes only between elements, never at either end.
    EXPECT_EQ(sb.toDelimitedString(","), "a,c,d");
    EXPECT_EQ(sb.Elements(), 3);
    // Indices count from 0, as UpdateElement(1) replacing "c" shows; -1 and 3 lie outside the list
    // and give an empty string.
    EXPECT_EQ(sb.GetElement(-1), "");
    EXPECT_EQ(sb.GetElement(3), "");
    EXPECT_FALSE(sb.UpdateElement(3, "x"));
    EXPECT_TRUE(sb.UpdateElement(1, "x"));
    EXPECT_EQ(sb.Items(), QStringList({"a", "x", "d"}));
    // Reset empties the element list, so Items is empty afterwards.
    sb.Reset();
    EXPECT_EQ(sb.Elements(), 0);
    EXPECT_TRUE(sb.Items().isEmpty());
}

TEST(ProperCaseTest, Words) {
    EXPECT_EQ(ProperCase("TRIPLE SEC"), "Triple Sec");
    // A word that starts with a digit is left as it is, and a hyphen does not start a new word.
    EXPECT_EQ(ProperCase("7-up"), "7-up");
    // Tab and newline separate words just as a space does, and they are kept in the result.
    EXPECT_EQ(ProperCase("blue\tcuracao\nliqueur"), "Blue\tCuracao\nLiqueur");
}

TEST(TextRules, TrimRemovesBlanksOnlyAndUpperCaseStaysInTheCodePage) {
    EXPECT_EQ(Trim(QStringLiteral("  lime juice  ")), QStringLiteral("lime juice"));
    // Only spaces are trimmed; tabs and newlines at the ends stay.
    EXPECT_EQ(Trim(QStringLiteral(" \tdash\n ")), QStringLiteral("\tdash\n"));
    // An all-blank string trims to a null QString, not just an empty one.
    EXPECT_EQ(Trim(QStringLiteral("   ")), QString());
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"margarita", "MARGARITA"},
        {"piña colada", "PIÑA COLADA"},
        {"straße", "STRAßE"},  // no single upper-case letter in the page
        {"µ shot", "µ SHOT"},  // its upper case lies outside the page
        {"crème brûlée", "CRÈME BRÛLÉE"},
    };
    for (const auto& c : cases) {
        const QString stored = UCase(QString::fromUtf8(c.typed));
        EXPECT_EQ(stored, QString::fromUtf8(c.stored)) << c.typed;
        // Every stored result must fit the code page, even where a letter has no upper-case form
        // inside it.
        EXPECT_TRUE(CodePage::holds(stored)) << c.typed;
    }
    // ÿ has its upper case inside the page, so it is changed, unlike µ.
    EXPECT_EQ(UCase(QString::fromUtf8("ÿ")), QString::fromUtf8("Ÿ"));  // Ÿ is in the page (0x9F)
}
