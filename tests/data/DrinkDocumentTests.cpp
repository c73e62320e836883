/*
 * Tests that XmlDocument reads a drinks list into numbered items, whose children are found by name
 * and read as text through ChildText. It also checks that loadXml refuses input it cannot or will
 * not read by throwing RuntimeError. Entity and character references are resolved in the returned
 * text, and references 128 to 159 come back as characters of the code page. ComputeLetterIndex is
 * checked here too, on an alphabetical list of names.
 */
#include "DrinkDocument.h"
#include "LetterIndex.h"
#include "RuntimeError.h"

#include <gtest/gtest.h>

TEST(DrinkDocumentTest, ItemsChildrenAndTexts) {
    XmlDocument doc;
    doc.loadXml("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<drinks>\n <drink><name>A &amp; B</name>"
                "<glassType>5</glassType><ingredients><ingredient><amount></amount><type>Cr&#232;me</type>"
                "</ingredient></ingredients></drink>\n <drink><name>C</name></drink></drinks>");
    ASSERT_EQ(doc.itemCount(), 2);
    // Items count from 1, so item(1) is the first drink, the one with ingredients.
    const XmlNode& d = doc.item(1);
    EXPECT_EQ(ChildText(d, "name"), "A & B");
    EXPECT_EQ(d.childByName("ingredients")->childCount(), 1);
    const XmlNode& line = d.childByName("ingredients")->item(1);
    // An empty element reads as an empty string rather than throwing. A missing child does throw,
    // as the second drink, which has no glassType, shows below.
    EXPECT_EQ(ChildText(line, "amount"), "");
    EXPECT_EQ(ChildText(line, "type"), QString::fromUtf8("Crème"));
    EXPECT_THROW(ChildText(doc.item(2), "glassType"), RuntimeError);
    // An unclosed element makes the whole load fail, so a broken document is reported rather than
    // read in part.
    EXPECT_THROW(doc.loadXml("<drinks><drink></drinks>"), RuntimeError);
}

TEST(LetterIndexTest, FirstPositionOfEachLetter) {
    const auto idx = ComputeLetterIndex({"7 AND 7", "APPLE MARTINI", "BAY BREEZE", "BLACK RUSSIAN"});
    // Slot 1 holds the 0-based list position of the first name starting with A, and slot 2 that of
    // B. Here those are 1 and 2, since "7 AND 7" at position 0 starts with no letter. Slots of
    // letters that no name starts with stay 0.
    for (int i = 0; i < 28; ++i) EXPECT_EQ(idx[size_t(i)], i == 1 ? 1 : i == 2 ? 2 : 0) << i;
    const auto empty = ComputeLetterIndex({});
    for (int v : empty) EXPECT_EQ(v, 0);
    QStringList many;
    for (int i = 0; i < 40000; ++i) many << "A" + QString::number(i);
    many << "ZOMBIE";
    // The 40000 "A" names fill positions 0 to 39999, so "ZOMBIE" sits at 40000 and lands in slot
    // 26, a value too large for a signed 16-bit slot.
    EXPECT_EQ(ComputeLetterIndex(many)[26], 40000);  // past 16 bits
}

TEST(DrinkDocumentTest, ReferencesOfTheCodePageHighBytesComeBackAsItsCharacters) {
    XmlDocument doc;
    doc.loadXml("<drinks><drink><name>A&#150;B&#128;&#159;&#233;&#129;</name></drink></drinks>");
    // &#150; comes back as an en dash, &#128; as the euro sign and &#159; as Y with diaeresis,
    // while &#129; stays the code point U+0081.
    EXPECT_EQ(ChildText(doc.item(1), "name"), QString::fromUtf8("A\u2013B\u20ac\u0178\u00e9") + QChar(0x81));
}

TEST(DrinkDocumentTest, RefusesDocumentsNoneOfOursLooksLike) {
    // One element deeper than MaxDepth must be refused; the check at the end shows that exactly
    // MaxDepth is still read.
    const QByteArray deep = QByteArray("<a>").repeated(XmlLimits::MaxDepth + 1) + QByteArray("</a>").repeated(XmlLimits::MaxDepth + 1);
    const QByteArray bomb = "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
                            "<drinks><drink><name>&b;</name></drink></drinks>";
    // The name alone is MaxBytes long, so the whole document is past the byte limit.
    const QByteArray huge = "<drinks><drink><name>" + QByteArray(XmlLimits::MaxBytes, 'x') + "</name></drink></drinks>";
    struct Case { const char* what; QByteArray bytes; } cases[] = {
        {"not well-formed", "<drinks><drink><name>A</drink></drinks>"},
        {"two roots", "<drinks/><drinks/>"},
        {"unknown entity", "<drinks><drink><name>&nbsp;</name></drink></drinks>"},
        {"entity declarations", bomb},
        {"nested too deeply", deep},
        {"too large", huge},
        {"empty", ""},
        {"raw Western bytes declared as UTF-8", "<?xml version=\"1.0\" encoding=\"utf-8\" ?><drinks><drink><name>Cr\xe8me</name></drink></drinks>"},
    };
    // Each case loads into a fresh document, so every failure is checked starting from an empty
    // one.
    for (const Case& c : cases) {
        XmlDocument doc;
        EXPECT_THROW(doc.loadXml(c.bytes), RuntimeError) << c.what;
    }
    // Just inside the depth limit is read.
    const QByteArray deepest = QByteArray("<a>").repeated(XmlLimits::MaxDepth) + QByteArray("</a>").repeated(XmlLimits::MaxDepth);
    XmlDocument doc;
    EXPECT_NO_THROW(doc.loadXml(deepest));
}
