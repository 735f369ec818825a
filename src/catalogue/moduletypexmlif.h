#pragma once

#include <list>

#include <QString>

#include "base/vyrtypes.h"
#include "protocol/moduletypeid.h"

// Readers of a module-type definition file. The host makes the file reader;
// the list operations make item readers that the caller deletes, before it
// deletes the file reader they came from. Interface ids are InterfaceDefinition
// values, -1 for none.

class CModuleTypeBlockXMLIF
{
public:
    virtual ~CModuleTypeBlockXMLIF() = default;
    virtual unsigned char GetID() const = 0;
    virtual QString GetName() const = 0;
    virtual unsigned short GetStartAddr() const = 0;
    virtual unsigned short GetByteCount() const = 0;
};

class CModuleTypeLookupTableXMLIF
{
public:
    virtual ~CModuleTypeLookupTableXMLIF() = default;
    virtual unsigned char GetID() const = 0;
    virtual QString GetName() const = 0;
    virtual unsigned char GetDeviceID() const = 0;
    virtual uint32 GetStartAddr() const = 0;
    virtual uint32 GetByteCount() const = 0;
};

class CModuleTypeFPGAXMLIF
{
public:
    virtual ~CModuleTypeFPGAXMLIF() = default;
    virtual unsigned char GetID() const = 0;
    virtual QString GetName() const = 0;
    virtual int GetFPGAInterfaceID() const = 0;
    virtual unsigned char GetFPGADeviceID() const = 0;
    virtual void GetListOfBlocks(std::list<CModuleTypeBlockXMLIF*>& list) const = 0;
    virtual void GetListOfLookupTables(std::list<CModuleTypeLookupTableXMLIF*>& list) const = 0;
    virtual int GetFirmwareInterfaceID() const = 0;
    virtual unsigned char GetFirmwareDeviceID() const = 0;
    virtual uint32 GetFirmwareStart() const = 0;
    virtual uint32 GetFirmwareVersionStart() const = 0;
    virtual uint32 GetLUTRegAddress() const = 0;
};

class CModuleTypeXMLIF
{
public:
    virtual ~CModuleTypeXMLIF() = default;
    // The first argument is not read; callers pass an empty text.
    virtual bool load(QString, QString path) = 0;
    virtual QString GetDataFormatVersion() const = 0;
    virtual ModuleTypeID GetModuleTypeID() const = 0;
    virtual unsigned char GetPrimaryFPGA() const = 0;
    virtual unsigned short GetModuleTypeIDAddress() const = 0;
    virtual void GetListOfFPGAs(std::list<CModuleTypeFPGAXMLIF*>& list) const = 0;
    virtual bool HasError() const = 0;
    virtual QString TakeErrorText() = 0;
};
