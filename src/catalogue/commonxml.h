#pragma once

#include <list>
#include <memory>

#include <QDomDocument>
#include <QDomElement>
#include <QString>

// Every element called name below root in document order (root itself too
// when includeRoot). Iterative, so a deep tree cannot exhaust the stack.
std::list<QDomElement> FindElements(const QDomElement& root, const QString& name, bool includeRoot);

// What every definition-file reader shares: element search, attribute reads
// and the checked load of a file. No data of its own.
class CCommonXML
{
public:
    // First element called name below parent in document order; the parent
    // itself never counts. Null when there is none.
    QDomElement getElement(const QDomElement& parent, QString name) const;

    // Attribute as a number: "0x..." is hex, anything else decimal, text
    // that does not convert gives 0. False, value untouched, when the
    // attribute is missing. Keeps the low 32 bits of a 64-bit parse so that
    // addresses at 0x80000000 and above survive.
    bool getValue(const QDomElement& element, QString name, int& value) const;
    // True exactly for "YES".
    bool getValue(const QDomElement& element, QString name, bool& value) const;
    // The attribute text, empty when missing.
    bool GetValue(const QDomElement& element, QString name, QString& value) const;

protected:
    // The attribute of the one element of that name in the document;
    // "unknown" without a document, with none or several such elements, or
    // without the attribute.
    static QString documentAttr(const QDomDocument* document, const QString& elementName,
                                const QString& attributeName);

    struct LoadRules
    {
        const char* mWho;      // class name the messages begin with
        bool mReportFileError; // the open failure names the file error code
        QString mTopElement;   // element whose version attribute counts
        QString mExpectedVersion;
    };
    // Loads, parses and checks the data-format version of one file into a
    // document the reader has dropped. On failure the document is dropped
    // and the messages are appended to errorText (a parse failure replaces
    // what it held).
    static bool loadDocument(const LoadRules& rules, const QString& path,
                             std::unique_ptr<QDomDocument>& document, QString& errorText);
};

// The attribute's text; empty for a missing element or attribute.
inline QString TextAttr(const QDomElement& element, const QString& attribute)
{
    return element.isNull() ? QString() : element.attribute(attribute);
}

// The list operations: one new item reader per element, owned by the caller,
// appended to the caller's list.
template <class Impl, class IF>
void AppendItemReaders(const QDomElement& root, const QString& tag, std::list<IF*>& out)
{
    if (root.isNull())
        return;
    for (const QDomElement& e : FindElements(root, tag, false))
        out.push_back(new Impl(e));
}
