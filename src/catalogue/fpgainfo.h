#pragma once

#include <map>
#include <string>
#include <vector>

#include <QString>

#include "base/vyrtypes.h"
#include "catalogue/version.h"

class CCommProtocol;
class CConfigBlockIF;
class CModuleTypeBlockXMLIF;
class CModuleTypeFPGAXMLIF;
class CModuleTypeLookupTableXMLIF;

// One named parameter inside a configuration block. Nothing fills these yet;
// the engine's single-parameter write reads the address.
class CParameter
{
public:
    CParameter() = default;
    CParameter(uint8 id, QString name, uint16 address, uint16 value);

    uint8 mID = 0;
    QString mName;
    uint16 mAddress = 0;
    uint16 mValue = 1;
};

// One look-up table of an FPGA, as the definition file gives it, with the
// version last read from the converter.
class CLookupTableData
{
public:
    void LoadDefinitions(const CModuleTypeLookupTableXMLIF& reader);

    uint8 mID = 0;
    QString mName;
    QString mName2;
    uint8 mDeviceID = 0;
    int32 mStartAddress = 0;
    int32 mByteCount = 0;
    CVersion mVersion; // 0.0.0 until read
};

// One configuration block of an FPGA and the model's block object hung on it.
class CParameterBlock
{
public:
    void LoadDefinitions(const CModuleTypeBlockXMLIF& reader);

    const CParameter* GetParameter(uint8 id) const;

    bool GetConfigDataFromModule(CCommProtocol& protocol) const;
    bool PutConfigDataToModule(CCommProtocol& protocol) const;
    bool PutConfigDataToModuleFPGA(CCommProtocol& protocol) const;
    void Commit(CCommProtocol& protocol) const;
    void Restore(CCommProtocol& protocol, uint8 fpga);

    // Appends this block's 5-byte entry of the module-info header.
    void StreamOut(std::string& out) const;

    uint8 mID = 0;
    QString mName;
    uint16 mStartAddress = 0;
    uint16 mByteCount = 0;
    std::map<uint8, CParameter> mParameters;
    CConfigBlockIF* mBlock = nullptr; // not owned: the main window's
};

// Where an FPGA's image goes and the version last read from it.
class CFPGAFirmware
{
public:
    CFPGAFirmware();

    void LoadDefinitions(const CModuleTypeFPGAXMLIF& reader);

    CVersion mVersion;       // 255.255.255 until read
    int32 mInterfaceID = -1; // InterfaceDefinition, -1 for none
    int32 mDeviceID = 0;
    int32 mStartAddress = 0;
    int32 mVersionStartAddress = 0;
};

// One FPGA of the converter: its buses, firmware slot, blocks and tables.
class CFPGAInfo
{
public:
    void LoadDefinitions(const CModuleTypeFPGAXMLIF& reader);

    void AddConfigBlock(CConfigBlockIF& block);

    void GetBlockIDList(std::vector<uint8>& ids) const;
    void GetLUTIDList(std::vector<uint8>& ids) const;
    const CParameterBlock* GetConfigBlock(uint8 block) const;
    const CLookupTableData* GetLUT(uint8 lut) const;
    CLookupTableData* GetLUT(uint8 lut);

    bool GetConfigDataFromModule(CCommProtocol& protocol) const;
    bool PutConfigDataToModule(CCommProtocol& protocol) const;
    bool PutConfigDataToModule(CCommProtocol& protocol, uint8 block) const;
    bool PutConfigDataToModuleFPGA(CCommProtocol& protocol, uint8 block) const;
    void Commit(CCommProtocol& protocol) const;
    void Commit(CCommProtocol& protocol, uint8 block) const;
    void Restore(CCommProtocol& protocol);
    void Restore(CCommProtocol& protocol, uint8 block);

    // Appends this FPGA's entry of the module-info header.
    void StreamOut(std::string& out) const;

    uint8 mID = 0;
    QString mName;
    int32 mInterfaceID = -1;
    int32 mDeviceID = 0;
    int32 mLUTRegAddress = 0;
    CFPGAFirmware mFirmware;
    std::map<uint8, CParameterBlock> mBlocks;
    std::map<uint8, CLookupTableData> mLookupTables;
};
