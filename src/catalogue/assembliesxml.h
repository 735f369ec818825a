/*
 * Declares DOM-backed readers that walk a release bundle from the file down: CAssembliesXML holds
 * the parsed document and lists assembly readers, an assembly reader lists FPGA readers, and an
 * FPGA reader lists look-up table readers. Each item reader holds one QDomElement as its whole
 * state and takes its search and attribute helpers from CCommonXML.
 */
#pragma once

#include <memory>

#include <QDomDocument>
#include <QDomElement>

#include "catalogue/assembliesxmlif.h"
#include "catalogue/commonxml.h"

class CAssemblyLookupTableXML : public CAssemblyLookupTableXMLIF, public CCommonXML
{
public:
    explicit CAssemblyLookupTableXML(const QDomElement& element);
    unsigned char GetID() const override;
    CVersion GetVersion() const override;
    QString GetFilename() const override;

private:
    // A QDomElement is a handle that shares its node with the document, so storing it by value
    // does not copy the subtree.
    QDomElement mElement;
};

class CAssemblyFPGAXML : public CAssemblyFPGAXMLIF, public CCommonXML
{
public:
    explicit CAssemblyFPGAXML(const QDomElement& element);
    unsigned char GetID() const override;
    CVersion GetVersion() const override;
    QString GetFilename() const override;
    void GetListOfLookupTables(std::list<CAssemblyLookupTableXMLIF*>& list) const override;

private:
    QDomElement mElement;
};

class CAssemblyXML : public CAssemblyXMLIF, public CCommonXML
{
public:
    explicit CAssemblyXML(const QDomElement& element);
    unsigned char GetID() const override;
    CVersion GetReleaseVersion() const override;
    QString GetBoardAssemblyNumber() const override;
    QString GetModuleTypeFilename() const override;
    CVersion GetSafeBootVersion() const override;
    QString GetSafeBootFilename() const override;
    CVersion GetCNCAppVersion() const override;
    QString GetCNCAppFilename() const override;
    void GetListOfFPGAs(std::list<CAssemblyFPGAXMLIF*>& list) const override;

private:
    // Version and text attributes of the first child element of that name.
    CVersion childVersion(const QString& child) const;
    QString childText(const QString& child, const QString& attribute) const;

    QDomElement mElement;
};

// The unique_ptr member makes this reader non-copyable, so one object owns the parsed tree.
class CAssembliesXML : public CAssembliesXMLIF, public CCommonXML
{
public:
    CAssembliesXML();
    bool load(QString, QString path) override;
    ModuleTypeID GetModuleTypeID() const override;
    void GetListOfAssemblies(std::list<CAssemblyXMLIF*>& list) const override;
    QString GetDataFormatVersion() const override;
    bool HasError() const override;
    QString TakeErrorText() override;

    QString getAttrValue(QString elementName, QString attributeName) const;
    void reset();

private:
    QString mExpectedVersion;
    // The open-failure path of loadDocument leaves the pointer it was given as it was, so it must
    // be null before that call or the previous file's tree would survive the failure.
    std::unique_ptr<QDomDocument> mDocument;
    QString mErrorText;
};
