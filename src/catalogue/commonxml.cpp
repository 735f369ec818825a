#include "catalogue/commonxml.h"

#include <QFile>
#include <QXmlStreamReader>

#include "base/files/fileread.h"

namespace
{
// Our definition files are a few kilobytes and a handful of levels deep. The
// DOM parser recurses per level and holds the whole file, so a hostile file
// is refused before it gets there.
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;
constexpr int kMaxDepth = 256;
// The sum of every element's depth: the number of (ancestor, descendant) pairs.
// The readers list descendants of each FPGA, assembly and block, so this bounds
// all their searches together; a real file comes to a few hundred.
constexpr qint64 kMaxNestingWeight = 200000;

// Empty when the document's shape is one we read, else why not, with the position.
// Other faults are left for the DOM parser to report in its own words.
QString ShapeFault(const QByteArray& bytes, qint64& line, qint64& column)
{
    // Also found where the stream reader stops early at a fault the DOM parser might pass.
    if (bytes.contains("<!ENTITY"))
        return QStringLiteral("entity declarations are not allowed");
    QXmlStreamReader reader(bytes);
    int depth = 0;
    qint64 weight = 0;
    while (!reader.atEnd())
    {
        const QXmlStreamReader::TokenType token = reader.readNext();
        line = reader.lineNumber();
        column = reader.columnNumber();
        // No definition file has a DTD; its entities could expand a few bytes
        // into gigabytes.
        if (token == QXmlStreamReader::DTD && (!reader.entityDeclarations().isEmpty() ||
                                               reader.text().contains(QLatin1String("<!ENTITY"))))
            return QStringLiteral("entity declarations are not allowed");
        if (token == QXmlStreamReader::StartElement)
        {
            if (++depth > kMaxDepth)
                return QStringLiteral("elements nested deeper than %1 levels").arg(kMaxDepth);
            weight += depth;
            if (weight > kMaxNestingWeight)
                return QStringLiteral("more elements than a definition file has");
        }
        else if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    return QString();
}
} // namespace

namespace
{
// The element after e in document order, staying below root; null at the end.
QDomElement NextBelow(const QDomElement& e, const QDomElement& root)
{
    const QDomElement child = e.firstChildElement();
    if (!child.isNull())
        return child;
    for (QDomElement up = e; !up.isNull() && up != root; up = up.parentNode().toElement())
    {
        const QDomElement sibling = up.nextSiblingElement();
        if (!sibling.isNull())
            return sibling;
    }
    return QDomElement();
}
} // namespace

std::list<QDomElement> FindElements(const QDomElement& root, const QString& name, bool includeRoot)
{
    std::list<QDomElement> found;
    if (root.isNull())
        return found;
    if (includeRoot && root.tagName() == name)
        found.push_back(root);
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = NextBelow(e, root))
        if (e.tagName() == name)
            found.push_back(e);
    return found;
}

QDomElement CCommonXML::getElement(const QDomElement& parent, QString name) const
{
    if (parent.isNull())
        return QDomElement();
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = NextBelow(e, parent))
        if (e.tagName() == name)
            return e;
    return QDomElement();
}

bool CCommonXML::getValue(const QDomElement& element, QString name, int& value) const
{
    if (element.isNull() || !element.hasAttribute(name))
        return false;
    const QString text = element.attribute(name);
    bool ok = false;
    quint64 number = 0;
    if (text.startsWith(QLatin1String("0x")))
        number = text.toULongLong(&ok, 16);
    else
    {
        number = static_cast<quint64>(text.toLongLong(&ok, 10));
        if (!ok)
            number = text.toULongLong(&ok, 10);
    }
    value = ok ? static_cast<int>(static_cast<uint32_t>(number)) : 0;
    return true;
}

bool CCommonXML::getValue(const QDomElement& element, QString name, bool& value) const
{
    value = !element.isNull() && element.attribute(name) == QLatin1String("YES");
    return element.hasAttribute(name);
}

bool CCommonXML::GetValue(const QDomElement& element, QString name, QString& value) const
{
    value = element.isNull() ? QString() : element.attribute(name);
    return !element.isNull() && element.hasAttribute(name);
}

QString CCommonXML::documentAttr(const QDomDocument* document, const QString& elementName,
                                 const QString& attributeName)
{
    const QString unknown = QStringLiteral("unknown");
    if (!document)
        return unknown;
    const std::list<QDomElement> found =
        FindElements(document->documentElement(), elementName, true);
    if (found.size() != 1 || !found.front().hasAttribute(attributeName))
        return unknown;
    return found.front().attribute(attributeName);
}

bool CCommonXML::loadDocument(const LoadRules& rules, const QString& path,
                              std::unique_ptr<QDomDocument>& document, QString& errorText)
{
    const QString who = QLatin1String(rules.mWho);

    // A parse failure keeps only the parser's message and our own line.
    auto parseFailed = [&](const QString& message, qint64 line, qint64 column)
    {
        errorText =
            message + who +
            QStringLiteral("::load - Parse failed line=%1 colomn=%2\n").arg(line).arg(column);
        document.reset();
        return false;
    };

    // Only a regular file: a FIFO in the resource folder would block start-up for ever.
    QFile file(path);
    const int opened = OpenRegularFile(file, QIODevice::ReadOnly | QIODevice::Text, kMaxFileBytes);
    if (opened == kFileReadTooLarge)
        return parseFailed(QStringLiteral("file larger than %1 bytes").arg(kMaxFileBytes), 0, 0);
    if (opened != kFileReadOk)
    {
        errorText += who + QStringLiteral("::load - File open failed: ") + path;
        if (rules.mReportFileError)
            errorText +=
                QStringLiteral(" fileError=%1").arg(static_cast<int>(QFileDevice::OpenError));
        errorText += QLatin1Char('\n');
        return false;
    }
    const QByteArray bytes = ReadAtMost(file, kMaxFileBytes);
    if (bytes.size() > kMaxFileBytes)
        return parseFailed(QStringLiteral("file larger than %1 bytes").arg(kMaxFileBytes), 0, 0);

    qint64 line = 0;
    qint64 column = 0;
    const QString fault = ShapeFault(bytes, line, column);
    if (!fault.isEmpty())
        return parseFailed(fault, line, column);

    document = std::make_unique<QDomDocument>();
    QString parserMessage;
    int parseLine = 0;
    int parseColumn = 0;
    if (!document->setContent(bytes, true, &parserMessage, &parseLine, &parseColumn))
        return parseFailed(parserMessage, parseLine, parseColumn);

    const QString version =
        documentAttr(document.get(), rules.mTopElement, QStringLiteral("version"));
    if (version != rules.mExpectedVersion)
    {
        errorText += QStringLiteral("Expected data format version '") + rules.mExpectedVersion +
                     QStringLiteral("', received '") + version + QLatin1Char('\n');
        document.reset();
        return false;
    }
    return true;
}
