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
    const XmlNode& d = doc.item(1);
    EXPECT_EQ(ChildText(d, "name"), "A & B");
    EXPECT_EQ(d.childByName("ingredients")->childCount(), 1);
    const XmlNode& line = d.childByName("ingredients")->item(1);
    EXPECT_EQ(ChildText(line, "amount"), "");
    EXPECT_EQ(ChildText(line, "type"), QString::fromUtf8("Crème"));
    EXPECT_THROW(ChildText(doc.item(2), "glassType"), RuntimeError);
    EXPECT_THROW(doc.loadXml("<drinks><drink></drinks>"), RuntimeError);
}

TEST(LetterIndexTest, FirstPositionOfEachLetter) {
    const auto idx = ComputeLetterIndex({"7 AND 7", "APPLE MARTINI", "BAY BREEZE", "BLACK RUSSIAN"});
    for (int i = 0; i < 28; ++i) EXPECT_EQ(idx[size_t(i)], i == 1 ? 1 : i == 2 ? 2 : 0) << i;
    const auto empty = ComputeLetterIndex({});
    for (int v : empty) EXPECT_EQ(v, 0);
    QStringList many;
    for (int i = 0; i < 40000; ++i) many << "A" + QString::number(i);
    many << "ZOMBIE";
    EXPECT_EQ(ComputeLetterIndex(many)[26], 40000);  // past 16 bits
}
