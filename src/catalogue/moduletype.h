#pragma once

#include <map>
#include <string>
#include <vector>

#include <QString>

#include "base/vyrtypes.h"
#include "catalogue/fpgainfo.h"
#include "catalogue/version.h"
#include "protocol/moduletypeid.h"

class CCommProtocol;
class CConfigBlockIF;
class CModuleTypeXMLIF;

// A controller-side image: safe boot or the controller application.
class CSWFirmware
{
public:
    CSWFirmware();

    CVersion mVersion; // 255.255.255 until the module-info record is read
    QString mFilename;
};

// The connected converter: what its definition file says (FPGAs, blocks,
// tables, buses) and what was last read from it (identity and versions).
// Configuration-block objects hang on the block definitions by FPGA and block
// id; every transfer walks the tree in ascending id order.
class CModuleType
{
public:
    // One row of the module-type and interface name tables.
    struct IDName
    {
        int mID;
        QString mName;           // through the translation lookup
        const char* mModuleName; // as the definition files spell it
    };

    // One row of the module-type table: the names, and what a firmware
    // update and Help > Manual need to know of the type.
    struct ModuleTypeRow : IDName
    {
        int mUpdateMinutes;        // the longest an update takes, as its confirmation says
        bool mUpdateDisablesPanel; // the panel is switched off while an update runs
        bool mUpdatesFpgaOnly;     // no controller application: the update starts with the FPGA
        const char* mManual;       // the manual's file in documentation/; null: none
    };

    static const ModuleTypeRow _moduleTypeIDNames[kModuleTypeCount];
    static const IDName _InterfaceIDNames[4];
    // id's row; the Unknown row (no panel, no manual) for an id outside the table.
    static const ModuleTypeRow& ModuleTypeRowOf(int id);

    CModuleType();

    void LoadModuleTypeDefinition(CModuleTypeXMLIF& reader, const QString& path);
    void AddConfigBlock(CConfigBlockIF& block);

    bool IsValidFPGA(uint8 fpga) const;
    const CFPGAInfo* GetFPGAInfo(uint8 fpga) const;
    CFPGAInfo* GetFPGAInfo(uint8 fpga);
    const CFPGAInfo* GetPrimaryFPGAInfo() const;
    CFPGAInfo* GetPrimaryFPGAInfo();
    void GetFPGAIDList(std::vector<uint8>& ids) const;
    QString GetFPGAName(uint8 fpga) const;
    int32 GetFPGAFirmwareInterface(uint8 fpga) const;
    uint8 GetFPGAFirmwareDeviceID(uint8 fpga) const;
    int32 GetFPGAFirmwareStartAddress(uint8 fpga) const;
    const CVersion* GetFPGAFirmwareVersion(uint8 fpga) const;
    const CVersion* GetLUTFirmwareVersion(uint8 fpga, uint8 lut) const;

    bool GetConfigDataFromModule(CCommProtocol& protocol) const;
    bool PutConfigDataToModule(CCommProtocol& protocol) const;
    bool PutConfigDataToModule(CCommProtocol& protocol, uint8 fpga, uint8 block) const;
    bool PutConfigDataToModuleFPGA(CCommProtocol& protocol, uint8 fpga, uint8 block) const;
    void Commit(CCommProtocol& protocol) const;
    void Commit(CCommProtocol& protocol, uint8 fpga, uint8 block) const;
    void Restore(CCommProtocol& protocol);
    void Restore(CCommProtocol& protocol, uint8 fpga, uint8 block);

    // Decodes the 5-byte module-info record (safe boot, controller
    // application, status); returns the bytes consumed.
    int StreamIn(uint8* data, uint32 length);
    // Appends the module-info header: FPGA count, then each FPGA's entry.
    void StreamOut(std::string& out) const;

    // Forgets what was read from the converter's images.
    void ClearActual();

    static ModuleTypeID GetModuleTypeID(QString name);
    static int GetInterfaceID(QString name);

    int32 mModuleTypeID = kUnknownModuleType;
    uint8 mPrimaryFPGAID = 0;
    uint16 mModuleTypeIDAddress = 0;
    QString mModuleName;
    CVersion mReleaseVersion;
    QString mBoardAssemblyID;
    QString mSerialID;
    CSWFirmware mSafeBoot;
    CSWFirmware mCNCApp;
    bool mModuleInfoFlag = false;
    int32 mModuleInfoValue = -1; // -1 until the record was first read
    std::map<uint8, CFPGAInfo> mFPGAs;
};
