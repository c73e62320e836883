#include "DrinkDocument.h"

#include "RuntimeError.h"

#include <QFile>
#include <QXmlStreamReader>

const XmlNode* XmlNode::childByName(const QString& elementName) const {
    for (const XmlNode& c : children)
        if (c.name == elementName) return &c;
    return nullptr;
}

QString XmlNode::nodeText() const {
    if (name.isEmpty()) return text;
    if (children.isEmpty()) return QString();
    const XmlNode& first = children.first();
    return first.name.isEmpty() ? first.text : first.nodeText();
}

void XmlDocument::load(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw RuntimeError(Err::FileNotFound, QStringLiteral("Cannot read '%1': %2").arg(path, f.errorString()));
    loadXml(f.readAll());
}

void XmlDocument::loadXml(const QByteArray& bytes) {
    QXmlStreamReader xml(bytes);
    XmlNode doc;
    QList<XmlNode*> stack{&doc};
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            stack.last()->children.append(XmlNode{xml.name().toString(), {}, {}});
            stack.append(&stack.last()->children.last());
        } else if (xml.isEndElement()) {
            stack.removeLast();
        } else if (xml.isCharacters() && !xml.isWhitespace()) {
            XmlNode* parent = stack.last();
            // Adjacent pieces (text, references, CDATA) make one text node.
            if (!parent->children.isEmpty() && parent->children.last().name.isEmpty())
                parent->children.last().text += xml.text();
            else
                parent->children.append(XmlNode{{}, xml.text().toString(), {}});
        }
    }
    if (xml.hasError())
        throw RuntimeError(Err::Database + 1, QStringLiteral("The XML document is not valid (line %1): %2")
                                                  .arg(xml.lineNumber())
                                                  .arg(xml.errorString()));
    if (doc.children.isEmpty()) throw RuntimeError(Err::Database + 1, QStringLiteral("The XML document is empty."));
    root_ = doc.children.first();
}

QString ChildText(const XmlNode& node, const QString& elementName) {
    const XmlNode* c = node.childByName(elementName);
    if (!c)
        throw RuntimeError(91, QStringLiteral("The element '%1' is missing from '%2'.").arg(elementName, node.name));
    return c->nodeText();
}
