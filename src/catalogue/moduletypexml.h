/*
 * Declares the QDom readers behind the module-type interfaces, one class for each level of the
 * definition file. CModuleTypeXML owns the parsed document, while the FPGA, block and look-up
 * table readers each hold one element of it. Readers are made from the top down through the list
 * methods, and the caller deletes them before the file reader.
 */
#pragma once

#include <memory>

#include <QDomDocument>
#include <QDomElement>

#include "catalogue/commonxml.h"
#include "catalogue/moduletypexmlif.h"

class CModuleTypeBlockXML : public CModuleTypeBlockXMLIF, public CCommonXML
{
public:
    explicit CModuleTypeBlockXML(const QDomElement& element);
    unsigned char GetID() const override;
    QString GetName() const override;
    unsigned short GetStartAddr() const override;
    unsigned short GetByteCount() const override;

private:
    // A QDomElement is a handle to a shared node, so storing it here copies no XML.
    QDomElement mElement;
};

class CModuleTypeLookupTableXML : public CModuleTypeLookupTableXMLIF, public CCommonXML
{
public:
    explicit CModuleTypeLookupTableXML(const QDomElement& element);
    unsigned char GetID() const override;
    QString GetName() const override;
    unsigned char GetDeviceID() const override;
    uint32 GetStartAddr() const override;
    uint32 GetByteCount() const override;

private:
    QDomElement mElement;
};

// Firmware, revision and look-up register values come from child elements, the other values from
// the FPGA element's own attributes.
class CModuleTypeFPGAXML : public CModuleTypeFPGAXMLIF, public CCommonXML
{
public:
    explicit CModuleTypeFPGAXML(const QDomElement& element);
    unsigned char GetID() const override;
    QString GetName() const override;
    int GetFPGAInterfaceID() const override;
    unsigned char GetFPGADeviceID() const override;
    void GetListOfBlocks(std::list<CModuleTypeBlockXMLIF*>& list) const override;
    void GetListOfLookupTables(std::list<CModuleTypeLookupTableXMLIF*>& list) const override;
    int GetFirmwareInterfaceID() const override;
    unsigned char GetFirmwareDeviceID() const override;
    uint32 GetFirmwareStart() const override;
    uint32 GetFirmwareVersionStart() const override;
    uint32 GetLUTRegAddress() const override;

private:
    // A number attribute of the first child element of that name: 0 without
    // the element, presentDefault with the element but not the attribute.
    int childNumber(const QString& child, const QString& attribute, int presentDefault) const;

    QDomElement mElement;
};

// The getters have a document to read only after load has returned true; a further load replaces
// it.
class CModuleTypeXML : public CModuleTypeXMLIF, public CCommonXML
{
public:
    CModuleTypeXML();
    bool load(QString, QString path) override;
    QString GetDataFormatVersion() const override;
    ModuleTypeID GetModuleTypeID() const override;
    unsigned char GetPrimaryFPGA() const override;
    unsigned short GetModuleTypeIDAddress() const override;
    void GetListOfFPGAs(std::list<CModuleTypeFPGAXMLIF*>& list) const override;
    bool HasError() const override;
    QString TakeErrorText() override;

    QString getAttrValue(QString elementName, QString attributeName) const;
    void reset();

private:
    // The first ModuleType below the document element; null without one.
    QDomElement moduleTypeElement() const;
    // Takes 0 as the fallback; callers cut the int to their own return type.
    int moduleTypeNumber(const QString& attribute) const;

    // Set once in the constructor and handed to each load as part of its rules.
    QString mExpectedVersion;
    std::unique_ptr<QDomDocument> mDocument;
    // Empty means no error: HasError tests nothing else.
    QString mErrorText;
};
