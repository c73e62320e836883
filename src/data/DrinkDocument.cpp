/*
 * Reads XML from a file or byte buffer into a tree of XmlNode values and keeps the root element.
 * Input that is too large, nests too deeply, has too many elements, declares a document type or
 * uses an entity reference is refused with a RuntimeError. loadXml walks the reader's tokens with
 * a stack of pointers to the open elements. It appends each new element or merged text run to the
 * innermost one. Character references to 128-159 are then turned into code-page characters.
 * nodeText and ChildText read a node's text.
 */
#include "DrinkDocument.h"

#include "CodePage.h"
#include "RuntimeError.h"

#include <QFile>
#include <QXmlStreamReader>

namespace {
[[noreturn]] void refuse(const QString& why) {
    throw RuntimeError(Err::BadXml, QStringLiteral("The XML document is not valid: %1").arg(why));
}

// Our writer puts the Western code page's byte value in a character
// reference; in XML the numbers 128-159 name control characters, so they
// are taken back as the code page's characters (&#150; is the en dash).
void codePageCharacters(QString& text) {
    for (QChar& c : text)
        if (c.unicode() >= 0x80 && c.unicode() < 0xA0) c = CodePage::ansiChar(c.unicode());
}

void mapTexts(XmlNode& node) {
    // Only text nodes are remapped; element names keep the characters as read.
    if (node.name.isEmpty()) codePageCharacters(node.text);
    for (XmlNode& c : node.children) mapTexts(c);
}
}  // namespace

const XmlNode* XmlNode::childByName(const QString& elementName) const {
    for (const XmlNode& c : children)
        if (c.name == elementName) return &c;
    return nullptr;
}

QString XmlNode::nodeText() const {
    if (name.isEmpty()) return text;
    if (children.isEmpty()) return QString();
    const XmlNode& first = children.first();
    // Only the first child counts: for <Name>Gin<b/>Fizz</Name> the result is "Gin", and for
    // <a><b>x</b></a> the call recurses into b and gives "x".
    return first.name.isEmpty() ? first.text : first.nodeText();
}

void XmlDocument::load(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw RuntimeError(Err::FileNotFound, QStringLiteral("Cannot read '%1': %2").arg(path, f.errorString()));
    if (f.size() > XmlLimits::MaxBytes) refuse(QStringLiteral("the file is larger than %1 bytes.").arg(XmlLimits::MaxBytes));
    // Reading one byte past the limit lets loadXml refuse a file that grew after the size check.
    loadXml(f.read(XmlLimits::MaxBytes + 1));
}

void XmlDocument::loadXml(const QByteArray& bytes) {
    if (bytes.size() > XmlLimits::MaxBytes) refuse(QStringLiteral("it is larger than %1 bytes.").arg(XmlLimits::MaxBytes));
    QXmlStreamReader xml(bytes);
    XmlNode doc;
    QList<XmlNode*> stack{&doc};
    int elements = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            // The stack holds the document node plus each open element, so an element is refused
            // when 32 are already open around it, the 33rd level.
            if (stack.size() > XmlLimits::MaxDepth) refuse(QStringLiteral("elements nest too deeply (line %1).").arg(xml.lineNumber()));
            if (++elements > XmlLimits::MaxElements) refuse(QStringLiteral("it has too many elements."));
            stack.last()->children.append(XmlNode{xml.name().toString(), {}, {}});
            // Only the innermost open node's list grows, so the pointers to its open ancestors on
            // the stack stay valid.
            stack.append(&stack.last()->children.last());
        } else if (xml.isEndElement()) {
            stack.removeLast();
        } else if (xml.isDTD()) {
            refuse(QStringLiteral("document type declarations are not accepted (line %1).").arg(xml.lineNumber()));
        } else if (xml.isEntityReference()) {
            refuse(QStringLiteral("the entity '%1' is not known (line %2).").arg(xml.name().toString()).arg(xml.lineNumber()));
        } else if (xml.isCharacters() && !xml.isWhitespace()) {
            XmlNode* parent = stack.last();
            // Adjacent pieces (text, references, CDATA) make one text node.
            if (!parent->children.isEmpty() && parent->children.last().name.isEmpty())
                parent->children.last().text += xml.text();
            else
                parent->children.append(XmlNode{{}, xml.text().toString(), {}});
        }
    }
    // A parse error stops the loop through atEnd(), so it is reported here with the reader's line.
    if (xml.hasError()) refuse(QStringLiteral("%1 (line %2).").arg(xml.errorString()).arg(xml.lineNumber()));
    if (doc.children.isEmpty()) throw RuntimeError(Err::BadXml, QStringLiteral("The XML document is empty."));
    mapTexts(doc.children.first());
    root_ = std::move(doc.children.first());
}

QString ChildText(const XmlNode& node, const QString& elementName) {
    const XmlNode* c = node.childByName(elementName);
    if (!c)
        throw RuntimeError(Err::ObjectNotSet, QStringLiteral("The element '%1' is missing from '%2'.").arg(elementName, node.name));
    return c->nodeText();
}
