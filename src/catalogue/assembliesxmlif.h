#pragma once

#include <list>

#include <QString>

#include "catalogue/version.h"
#include "protocol/moduletypeid.h"

// Readers of a type folder's release bundle file, "assembly.xml". The host
// makes the file reader; the list operations make item readers that the
// caller deletes, before it deletes the file reader they came from.

class CAssemblyLookupTableXMLIF
{
public:
    virtual ~CAssemblyLookupTableXMLIF() = default;
    virtual unsigned char GetID() const = 0;
    virtual CVersion GetVersion() const = 0;
    virtual QString GetFilename() const = 0;
};

class CAssemblyFPGAXMLIF
{
public:
    virtual ~CAssemblyFPGAXMLIF() = default;
    virtual unsigned char GetID() const = 0;
    virtual CVersion GetVersion() const = 0;
    virtual QString GetFilename() const = 0;
    virtual void GetListOfLookupTables(std::list<CAssemblyLookupTableXMLIF*>& list) const = 0;
};

class CAssemblyXMLIF
{
public:
    virtual ~CAssemblyXMLIF() = default;
    virtual unsigned char GetID() const = 0;
    virtual CVersion GetReleaseVersion() const = 0;
    virtual QString GetBoardAssemblyNumber() const = 0;
    virtual QString GetModuleTypeFilename() const = 0;
    virtual CVersion GetSafeBootVersion() const = 0;
    virtual QString GetSafeBootFilename() const = 0;
    virtual CVersion GetCNCAppVersion() const = 0;
    virtual QString GetCNCAppFilename() const = 0;
    virtual void GetListOfFPGAs(std::list<CAssemblyFPGAXMLIF*>& list) const = 0;
};

class CAssembliesXMLIF
{
public:
    virtual ~CAssembliesXMLIF() = default;
    // The first argument is not read; callers pass an empty text.
    virtual bool load(QString, QString path) = 0;
    virtual ModuleTypeID GetModuleTypeID() const = 0;
    virtual void GetListOfAssemblies(std::list<CAssemblyXMLIF*>& list) const = 0;
    virtual QString GetDataFormatVersion() const = 0;
    virtual bool HasError() const = 0;
    virtual QString TakeErrorText() = 0;
};
