/*
 * Holds the model of one converter type: its FPGAs by ID, the software versions and the module
 * info. LoadModuleTypeDefinition builds the FPGA map from a definition file, and AddConfigBlock
 * must follow it, because each load clears the map together with the block pointers attached to
 * it. Configuration calls then pass from here to the FPGA and on to its blocks, while lookups of
 * an unknown FPGA end in null, false or a default value. StreamIn decodes a short byte record into
 * versions and flags, and StreamOut builds the header from the FPGA entries.
 */
#include "catalogue/moduletype.h"

#include <algorithm>
#include <list>
#include <utility>

#include "catalogue/moduletypexmlif.h"
#include "protocol/configblockif.h"

CSWFirmware::CSWFirmware() : mVersion(CVersion::_nullVersion) {}

CModuleType::CModuleType() = default;

// The map is emptied before the file is read, so a failed load leaves no FPGAs, while the type ID,
// primary FPGA and address keep their former values. Pointers obtained earlier from the FPGA
// getters are invalid after this call.
void CModuleType::LoadModuleTypeDefinition(CModuleTypeXMLIF& reader, const QString& path)
{
    mFPGAs.clear();
    if (!reader.load(QString(), path))
    {
        // The text is discarded, so in this object a failed load shows only as an empty FPGA map.
        reader.TakeErrorText();
        return;
    }
    mModuleTypeID = reader.GetModuleTypeID();
    mPrimaryFPGAID = reader.GetPrimaryFPGA();
    mModuleTypeIDAddress = reader.GetModuleTypeIDAddress();

    std::list<CModuleTypeFPGAXMLIF*> fpgas;
    reader.GetListOfFPGAs(fpgas);
    for (const CModuleTypeFPGAXMLIF* fpgaReader : fpgas)
    {
        CFPGAInfo fpga;
        fpga.LoadDefinitions(*fpgaReader);
        // If two FPGAs share an ID, the later one in the list wins.
        mFPGAs[fpga.mID] = fpga;
    }
    // The item readers are owned here and are deleted while the file reader they came from still
    // exists.
    for (CModuleTypeFPGAXMLIF* fpgaReader : fpgas)
        delete fpgaReader;
}

// A block naming an FPGA that the definition lacks is dropped without a report.
void CModuleType::AddConfigBlock(CConfigBlockIF& block)
{
    if (CFPGAInfo* fpga = GetFPGAInfo(block.mFPGAID))
        fpga->AddConfigBlock(block);
}

bool CModuleType::IsValidFPGA(uint8 fpga) const
{
    return mFPGAs.count(fpga) != 0;
}

const CFPGAInfo* CModuleType::GetFPGAInfo(uint8 fpga) const
{
    const auto it = mFPGAs.find(fpga);
    return it == mFPGAs.end() ? nullptr : &it->second;
}

CFPGAInfo* CModuleType::GetFPGAInfo(uint8 fpga)
{
    const auto it = mFPGAs.find(fpga);
    return it == mFPGAs.end() ? nullptr : &it->second;
}

const CFPGAInfo* CModuleType::GetPrimaryFPGAInfo() const
{
    return GetFPGAInfo(mPrimaryFPGAID);
}

CFPGAInfo* CModuleType::GetPrimaryFPGAInfo()
{
    // as_const selects the const overload; without it this method would call itself for ever.
    // Casting the const away is valid because this object is not const here.
    return const_cast<CFPGAInfo*>(std::as_const(*this).GetPrimaryFPGAInfo());
}

void CModuleType::GetFPGAIDList(std::vector<uint8>& ids) const
{
    ids.clear();
    for (const auto& [id, fpga] : mFPGAs)
        ids.push_back(id);
}

QString CModuleType::GetFPGAName(uint8 fpga) const
{
    const CFPGAInfo* info = GetFPGAInfo(fpga);
    return info ? info->mName : QString();
}

// The result -1 stands both for an unknown FPGA and for one without a firmware interface;
// IsValidFPGA tells them apart.
int32 CModuleType::GetFPGAFirmwareInterface(uint8 fpga) const
{
    const CFPGAInfo* info = GetFPGAInfo(fpga);
    return info ? info->mFirmware.mInterfaceID : -1;
}

uint8 CModuleType::GetFPGAFirmwareDeviceID(uint8 fpga) const
{
    const CFPGAInfo* info = GetFPGAInfo(fpga);
    // Only the low 8 bits survive the cast, so a stored 0x105 would come back as 0x05.
    return info ? static_cast<uint8>(info->mFirmware.mDeviceID) : 0;
}

int32 CModuleType::GetFPGAFirmwareStartAddress(uint8 fpga) const
{
    const CFPGAInfo* info = GetFPGAInfo(fpga);
    return info ? info->mFirmware.mStartAddress : 0;
}

// Points into the live entry, so a later ClearActual changes the version the caller sees. Copy it
// to keep the value.
const CVersion* CModuleType::GetFPGAFirmwareVersion(uint8 fpga) const
{
    const CFPGAInfo* info = GetFPGAInfo(fpga);
    return info ? &info->mFirmware.mVersion : nullptr;
}

const CVersion* CModuleType::GetLUTFirmwareVersion(uint8 fpga, uint8 lut) const
{
    const CFPGAInfo* info = GetFPGAInfo(fpga);
    const CLookupTableData* table = info ? info->GetLUT(lut) : nullptr;
    return table ? &table->mVersion : nullptr;
}

// With no FPGAs the result is false. With an unknown module type nothing is read, yet the result
// is true if definitions are loaded. Otherwise the first failing FPGA ends the read.
bool CModuleType::GetConfigDataFromModule(CCommProtocol& protocol) const
{
    bool result = !mFPGAs.empty();
    if (mModuleTypeID == kUnknownModuleType)
        return result;
    for (const auto& [id, fpga] : mFPGAs)
        if (!fpga.GetConfigDataFromModule(protocol))
            return false;
    return result;
}

bool CModuleType::PutConfigDataToModule(CCommProtocol& protocol) const
{
    Commit(protocol);
    return true;
}

// Both IDs must be known, otherwise nothing is sent and the result is false.
bool CModuleType::PutConfigDataToModule(CCommProtocol& protocol, uint8 fpga, uint8 block) const
{
    const CFPGAInfo* info = GetFPGAInfo(fpga);
    return info && info->PutConfigDataToModule(protocol, block);
}

bool CModuleType::PutConfigDataToModuleFPGA(CCommProtocol& protocol, uint8 fpga, uint8 block) const
{
    const CFPGAInfo* info = GetFPGAInfo(fpga);
    return info && info->PutConfigDataToModuleFPGA(protocol, block);
}

void CModuleType::Commit(CCommProtocol& protocol) const
{
    for (const auto& [id, fpga] : mFPGAs)
        fpga.PutConfigDataToModule(protocol);
}

void CModuleType::Commit(CCommProtocol& protocol, uint8 fpga, uint8 block) const
{
    if (const CFPGAInfo* info = GetFPGAInfo(fpga))
        info->Commit(protocol, block);
}

void CModuleType::Restore(CCommProtocol& protocol)
{
    for (auto& [id, fpga] : mFPGAs)
        fpga.Restore(protocol);
}

void CModuleType::Restore(CCommProtocol& protocol, uint8 fpga, uint8 block)
{
    if (CFPGAInfo* info = GetFPGAInfo(fpga))
        info->Restore(protocol, block);
}

// Returns the bytes used, which can be fewer than length: 3 bytes set only the safe boot version
// and give 2, and 9 bytes give 5.
int CModuleType::StreamIn(uint8* data, uint32 length)
{
    // Fields sit at fixed offsets; a short record sets only the fields it
    // holds in full, so no byte past the data is ever read.
    if (!data)
        return 0;
    int consumed = 0;
    if (length >= 2)
    {
        mSafeBoot.mVersion.mMajor = data[0];
        mSafeBoot.mVersion.mMinor = data[1];
        consumed = 2;
    }
    if (length >= 4)
    {
        mCNCApp.mVersion.mMajor = data[2];
        mCNCApp.mVersion.mMinor = data[3];
        consumed = 4;
    }
    if (length >= 5)
    {
        // The top bit is the flag and the low seven bits are the value, so 0x85 gives true and 5.
        mModuleInfoFlag = (data[4] & 0x80) != 0;
        mModuleInfoValue = data[4] & 0x7F;
        consumed = 5;
    }
    return consumed;
}

// Without FPGAs the output is a single zero byte.
void CModuleType::StreamOut(std::string& out) const
{
    // The count is one byte; FPGAs beyond 255 are left out so that it always
    // matches the entries that follow.
    const std::size_t count = std::min<std::size_t>(mFPGAs.size(), 255);
    out.push_back(static_cast<char>(count));
    std::size_t written = 0;
    for (const auto& [id, fpga] : mFPGAs)
    {
        if (written++ == count)
            break;
        fpga.StreamOut(out);
    }
}

// Forgets the type and these versions but keeps the definitions and attached blocks. While the
// type stays unknown, GetConfigDataFromModule skips its reads.
void CModuleType::ClearActual()
{
    mModuleTypeID = kUnknownModuleType;
    mSafeBoot.mVersion = CVersion::_nullVersion;
    mCNCApp.mVersion = CVersion::_nullVersion;
    for (auto& [id, fpga] : mFPGAs)
        fpga.mFirmware.mVersion = CVersion::_nullVersion;
}
