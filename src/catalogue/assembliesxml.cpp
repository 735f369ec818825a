/*
 * Reads release descriptions from an XML document and offers them through the reader interfaces
 * that the catalogue loads from. CAssembliesXML holds the document and any error text, and the
 * smaller readers each wrap one element and fetch attributes when asked. Control goes from load to
 * GetListOfAssemblies and from there down to FPGAs and look-up tables. Load has to come first, as
 * the list stays untouched without a document.
 */
#include "catalogue/assembliesxml.h"

#include "catalogue/moduletype.h"

namespace
{
// A version attribute: the zero version when it or its element is missing.
CVersion VersionAttr(const QDomElement& element, const QString& attribute)
{
    CVersion version;
    if (!element.isNull() && element.hasAttribute(attribute))
        version.SetVersion(element.attribute(attribute));
    return version;
}
} // namespace

CAssemblyLookupTableXML::CAssemblyLookupTableXML(const QDomElement& element) : mElement(element) {}

unsigned char CAssemblyLookupTableXML::GetID() const
{
    // Starts at 0, so a read that sets nothing yields id 0. Ids from 0 to 255 pass through the
    // cast unchanged.
    int id = 0;
    getValue(mElement, QStringLiteral("id"), id);
    return static_cast<unsigned char>(id);
}

CVersion CAssemblyLookupTableXML::GetVersion() const
{
    return VersionAttr(mElement, QStringLiteral("version"));
}

QString CAssemblyLookupTableXML::GetFilename() const
{
    return TextAttr(mElement, QStringLiteral("filename"));
}

CAssemblyFPGAXML::CAssemblyFPGAXML(const QDomElement& element) : mElement(element) {}

unsigned char CAssemblyFPGAXML::GetID() const
{
    int id = 0;
    getValue(mElement, QStringLiteral("id"), id);
    return static_cast<unsigned char>(id);
}

CVersion CAssemblyFPGAXML::GetVersion() const
{
    return VersionAttr(mElement, QStringLiteral("version"));
}

QString CAssemblyFPGAXML::GetFilename() const
{
    return TextAttr(mElement, QStringLiteral("filename"));
}

// Adds one reader per LookupTable element to the caller's list. CAssemblyFPGA::LoadDefinitions
// passes them to DeleteReaders when it is done.
void CAssemblyFPGAXML::GetListOfLookupTables(std::list<CAssemblyLookupTableXMLIF*>& list) const
{
    AppendItemReaders<CAssemblyLookupTableXML>(mElement, QStringLiteral("LookupTable"), list);
}

CAssemblyXML::CAssemblyXML(const QDomElement& element) : mElement(element) {}

unsigned char CAssemblyXML::GetID() const
{
    int id = 0;
    getValue(mElement, QStringLiteral("id"), id);
    return static_cast<unsigned char>(id);
}

// A missing child needs no test here: VersionAttr checks for a null element and answers with the
// zero version.
CVersion CAssemblyXML::childVersion(const QString& child) const
{
    return VersionAttr(getElement(mElement, child), QStringLiteral("version"));
}

QString CAssemblyXML::childText(const QString& child, const QString& attribute) const
{
    return TextAttr(getElement(mElement, child), attribute);
}

CVersion CAssemblyXML::GetReleaseVersion() const
{
    return childVersion(QStringLiteral("Release"));
}

QString CAssemblyXML::GetBoardAssemblyNumber() const
{
    return childText(QStringLiteral("BoardAssembly"), QStringLiteral("number"));
}

QString CAssemblyXML::GetModuleTypeFilename() const
{
    return childText(QStringLiteral("ModuleType"), QStringLiteral("filename"));
}

CVersion CAssemblyXML::GetSafeBootVersion() const
{
    return childVersion(QStringLiteral("SafeBoot"));
}

QString CAssemblyXML::GetSafeBootFilename() const
{
    return childText(QStringLiteral("SafeBoot"), QStringLiteral("filename"));
}

CVersion CAssemblyXML::GetCNCAppVersion() const
{
    return childVersion(QStringLiteral("CNCApp"));
}

QString CAssemblyXML::GetCNCAppFilename() const
{
    return childText(QStringLiteral("CNCApp"), QStringLiteral("filename"));
}

// The readers are raw pointers left to the caller, as with the look-up tables.
void CAssemblyXML::GetListOfFPGAs(std::list<CAssemblyFPGAXMLIF*>& list) const
{
    AppendItemReaders<CAssemblyFPGAXML>(mElement, QStringLiteral("FPGA"), list);
}

CAssembliesXML::CAssembliesXML() : mExpectedVersion(QStringLiteral("0.1")) {}

bool CAssembliesXML::load(QString, QString path)
{
    // The document is checked against the "Module" element and the expected format version, "0.1"
    // from the constructor.
    const LoadRules rules{"CAssembliesXML", true, QStringLiteral("Module"), mExpectedVersion};
    // Drops the previous document before reading, so a failed load cannot leave old releases
    // behind to be listed.
    reset();
    return loadDocument(rules, path, mDocument, mErrorText);
}

ModuleTypeID CAssembliesXML::GetModuleTypeID() const
{
    return CModuleType::GetModuleTypeID(getAttrValue(QStringLiteral("Module"), QStringLiteral("type")));
}

void CAssembliesXML::GetListOfAssemblies(std::list<CAssemblyXMLIF*>& list) const
{
    if (!mDocument)
        return;
    // Assembly elements are looked for under Module, itself a child of the root element, and not
    // anywhere else in the document.
    const QDomElement module = getElement(mDocument->documentElement(), QStringLiteral("Module"));
    AppendItemReaders<CAssemblyXML>(module, QStringLiteral("Assembly"), list);
}

QString CAssembliesXML::GetDataFormatVersion() const
{
    return getAttrValue(QStringLiteral("Module"), QStringLiteral("version"));
}

bool CAssembliesXML::HasError() const
{
    return !mErrorText.isEmpty();
}

// Swapping with an empty string hands over the text and clears it in one step, so HasError is
// false afterwards.
QString CAssembliesXML::TakeErrorText()
{
    QString text;
    text.swap(mErrorText);
    return text;
}

QString CAssembliesXML::getAttrValue(QString elementName, QString attributeName) const
{
    // The pointer is null while no document is held, for example before the first load.
    return documentAttr(mDocument.get(), elementName, attributeName);
}

// Only the document goes; mErrorText stays as it is.
void CAssembliesXML::reset()
{
    mDocument.reset();
}
