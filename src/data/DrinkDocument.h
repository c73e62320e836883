#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

// A small read-only XML object model with the operations the importer uses:
// the items of a document (children of its root), a node's first child by
// name, its children by position, and its text. Whitespace between elements
// is not a child.
struct XmlNode {
    QString name;   // element name; empty for a text node
    QString text;   // text of a text node
    QList<XmlNode> children;

    const XmlNode* childByName(const QString& elementName) const;  // nullptr when none
    int childCount() const { return int(children.size()); }
    const XmlNode& item(int k) const { return children.at(k - 1); }  // from 1
    // The text of the element: the text of its first child; "" when empty.
    QString nodeText() const;
};

// Documents come from the exchange server too, so the reader refuses what no
// document of ours looks like: a file past these sizes, elements nested
// deeper, and any document type declaration (no entity tricks).
namespace XmlLimits {
constexpr qsizetype MaxBytes = 16 * 1024 * 1024;
constexpr int MaxDepth = 32;
constexpr int MaxElements = 1000000;
}  // namespace XmlLimits

class XmlDocument {
public:
    // Parses a file; throws RuntimeError with the parser's message and line.
    void load(const QString& path);
    void loadXml(const QByteArray& bytes);
    int itemCount() const { return root_.childCount(); }
    const XmlNode& item(int i) const { return root_.item(i); }  // from 1
    const XmlNode& root() const { return root_; }

private:
    XmlNode root_;
};

// The text of a named child ("" when the child is empty); throws a clear
// RuntimeError when the child is missing.
QString ChildText(const XmlNode& node, const QString& elementName);

