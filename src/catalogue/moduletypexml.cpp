/*
 * Turns a module-type definition file into names, numbers and item readers. load parses the file
 * into mDocument; GetListOfFPGAs then makes readers for its FPGA elements, and those in turn make
 * the readers of their blocks and look-up tables. Nothing decoded is kept: an attribute is read
 * afresh on each call. Numbers go through NumberAttr as int, with a fallback, and are then cut to
 * the width that the interface returns.
 */
#include "catalogue/moduletypexml.h"

#include <QtDebug>

#include "catalogue/moduletype.h"

namespace
{
// value starts out as the fallback, and the result of getValue is not looked at: whenever getValue
// leaves value alone, the fallback is what the caller gets.
int NumberAttr(const CCommonXML& xml, const QDomElement& element, const QString& attribute, int fallback)
{
    int value = fallback;
    xml.getValue(element, attribute, value);
    return value;
}

// Interface names map through the table; a missing name gives -1 like any
// name not in it.
int InterfaceAttr(const QDomElement& element, const QString& attribute)
{
    if (element.isNull() || !element.hasAttribute(attribute))
        return -1;
    return CModuleType::GetInterfaceID(element.attribute(attribute));
}
} // namespace

CModuleTypeBlockXML::CModuleTypeBlockXML(const QDomElement& element) : mElement(element) {}

unsigned char CModuleTypeBlockXML::GetID() const
{
    // The cast keeps the low 8 bits, so ids must lie in 0 to 255 to stay distinct: 256 would come
    // out as 0 and 300 as 44.
    return static_cast<unsigned char>(NumberAttr(*this, mElement, QStringLiteral("id"), 0));
}

QString CModuleTypeBlockXML::GetName() const
{
    return TextAttr(mElement, QStringLiteral("name"));
}

unsigned short CModuleTypeBlockXML::GetStartAddr() const
{
    // Cut to 16 bits: 65535 is the highest start that survives, 65536 would wrap to 0. The length
    // below is cut in the same way.
    return static_cast<unsigned short>(NumberAttr(*this, mElement, QStringLiteral("start"), 0));
}

unsigned short CModuleTypeBlockXML::GetByteCount() const
{
    return static_cast<unsigned short>(NumberAttr(*this, mElement, QStringLiteral("length"), 0));
}

CModuleTypeLookupTableXML::CModuleTypeLookupTableXML(const QDomElement& element) : mElement(element) {}

unsigned char CModuleTypeLookupTableXML::GetID() const
{
    return static_cast<unsigned char>(NumberAttr(*this, mElement, QStringLiteral("id"), 0));
}

QString CModuleTypeLookupTableXML::GetName() const
{
    return TextAttr(mElement, QStringLiteral("name"));
}

unsigned char CModuleTypeLookupTableXML::GetDeviceID() const
{
    return static_cast<unsigned char>(NumberAttr(*this, mElement, QStringLiteral("deviceID"), 0));
}

uint32 CModuleTypeLookupTableXML::GetStartAddr() const
{
    // The text is read as a signed int before the cast, so a negative number wraps: -1 becomes
    // 4294967295.
    return static_cast<uint32>(NumberAttr(*this, mElement, QStringLiteral("start"), 0));
}

uint32 CModuleTypeLookupTableXML::GetByteCount() const
{
    return static_cast<uint32>(NumberAttr(*this, mElement, QStringLiteral("length"), 0));
}

CModuleTypeFPGAXML::CModuleTypeFPGAXML(const QDomElement& element) : mElement(element) {}

unsigned char CModuleTypeFPGAXML::GetID() const
{
    return static_cast<unsigned char>(NumberAttr(*this, mElement, QStringLiteral("id"), 0));
}

QString CModuleTypeFPGAXML::GetName() const
{
    return TextAttr(mElement, QStringLiteral("name"));
}

int CModuleTypeFPGAXML::GetFPGAInterfaceID() const
{
    return InterfaceAttr(mElement, QStringLiteral("interfaceID"));
}

unsigned char CModuleTypeFPGAXML::GetFPGADeviceID() const
{
    return static_cast<unsigned char>(NumberAttr(*this, mElement, QStringLiteral("deviceID"), 0));
}

void CModuleTypeFPGAXML::GetListOfBlocks(std::list<CModuleTypeBlockXMLIF*>& list) const
{
    // The new readers are added to the caller's list and are the caller's to delete; DeleteReaders
    // does that and empties the list.
    AppendItemReaders<CModuleTypeBlockXML>(mElement, QStringLiteral("ParamBlock"), list);
}

void CModuleTypeFPGAXML::GetListOfLookupTables(std::list<CModuleTypeLookupTableXMLIF*>& list) const
{
    AppendItemReaders<CModuleTypeLookupTableXML>(mElement, QStringLiteral("LookupTable"), list);
}

int CModuleTypeFPGAXML::childNumber(const QString& child, const QString& attribute, int presentDefault) const
{
    const QDomElement element = getElement(mElement, child);
    // A missing element and a missing attribute give different results. For the firmware start, no
    // Firmware element gives 0, a Firmware element without "start" gives 0x77, and start="4096"
    // gives 4096.
    return element.isNull() ? 0 : NumberAttr(*this, element, attribute, presentDefault);
}

int CModuleTypeFPGAXML::GetFirmwareInterfaceID() const
{
    // Unlike the numbers read from the same element, this has no separate default: a missing
    // element, a missing attribute and an unlisted name all give -1.
    return InterfaceAttr(getElement(mElement, QStringLiteral("Firmware")), QStringLiteral("interfaceID"));
}

unsigned char CModuleTypeFPGAXML::GetFirmwareDeviceID() const
{
    return static_cast<unsigned char>(childNumber(QStringLiteral("Firmware"), QStringLiteral("deviceID"), 0x66));
}

uint32 CModuleTypeFPGAXML::GetFirmwareStart() const
{
    return static_cast<uint32>(childNumber(QStringLiteral("Firmware"), QStringLiteral("start"), 0x77));
}

uint32 CModuleTypeFPGAXML::GetFirmwareVersionStart() const
{
    return static_cast<uint32>(childNumber(QStringLiteral("FirmwareRevision"), QStringLiteral("start"), 0x55));
}

uint32 CModuleTypeFPGAXML::GetLUTRegAddress() const
{
    return static_cast<uint32>(childNumber(QStringLiteral("LookupTableRegister"), QStringLiteral("start"), 0x55));
}

CModuleTypeXML::CModuleTypeXML() : mExpectedVersion(QStringLiteral("0.1")) {}

bool CModuleTypeXML::load(QString, QString path)
{
    const LoadRules rules{"CModuleTypeXML", false, QStringLiteral("ModuleType"), mExpectedVersion};
    // The earlier document is dropped before the new file is tried, so that after a failed load no
    // getter can still answer from the earlier file.
    reset();
    if (loadDocument(rules, path, mDocument, mErrorText))
        return true;
    // The text goes in as an argument and not as the format, so a percent sign in a path or
    // message is printed as it is.
    QMessageLogger().debug("%s", qPrintable(mErrorText));
    return false;
}

QString CModuleTypeXML::GetDataFormatVersion() const
{
    return getAttrValue(QStringLiteral("ModuleType"), QStringLiteral("version"));
}

ModuleTypeID CModuleTypeXML::GetModuleTypeID() const
{
    // A name that matches no table row gives kUnknownModuleType, not an error; the caller has to
    // check for that value.
    return CModuleType::GetModuleTypeID(getAttrValue(QStringLiteral("ModuleType"), QStringLiteral("type")));
}

QDomElement CModuleTypeXML::moduleTypeElement() const
{
    // Without a loaded document the null element stands in, so the callers below need no test of
    // mDocument themselves.
    if (!mDocument)
        return QDomElement();
    return getElement(mDocument->documentElement(), QStringLiteral("ModuleType"));
}

int CModuleTypeXML::moduleTypeNumber(const QString& attribute) const
{
    return NumberAttr(*this, moduleTypeElement(), attribute, 0);
}

unsigned char CModuleTypeXML::GetPrimaryFPGA() const
{
    return static_cast<unsigned char>(moduleTypeNumber(QStringLiteral("fpgaID")));
}

unsigned short CModuleTypeXML::GetModuleTypeIDAddress() const
{
    return static_cast<unsigned short>(moduleTypeNumber(QStringLiteral("addr")));
}

void CModuleTypeXML::GetListOfFPGAs(std::list<CModuleTypeFPGAXMLIF*>& list) const
{
    AppendItemReaders<CModuleTypeFPGAXML>(moduleTypeElement(), QStringLiteral("FPGA"), list);
}

bool CModuleTypeXML::HasError() const
{
    return !mErrorText.isEmpty();
}

QString CModuleTypeXML::TakeErrorText()
{
    QString text;
    // The swap hands the text over and leaves mErrorText empty, so HasError is false from here
    // until an error is stored again.
    text.swap(mErrorText);
    return text;
}

QString CModuleTypeXML::getAttrValue(QString elementName, QString attributeName) const
{
    return documentAttr(mDocument.get(), elementName, attributeName);
}

void CModuleTypeXML::reset()
{
    // Only the document goes; an error text not yet taken stays for TakeErrorText.
    mDocument.reset();
}
