/*
 * Models one FPGA of the converter and moves its configuration between the protocol and the block
 * objects. LoadDefinitions fills maps of blocks and look-up tables keyed by ID, and AddConfigBlock
 * then hangs a block object on an entry that already exists, so it has to come after loading.
 * Reads, writes and restores go from the FPGA to its blocks and on to the attached object's stream
 * calls. StreamOut is separate from these: it appends the definitions as header bytes to a string
 * and talks to no protocol.
 */
#include "catalogue/fpgainfo.h"

#include <algorithm>
#include <list>

#include "catalogue/moduletypexmlif.h"
#include "catalogue/readerlist.h"
#include "protocol/commprotocol.h"
#include "protocol/configblockif.h"

namespace
{
// A block object's read counts only when it took some bytes.
bool StreamedIn(CConfigBlockIF& block, CCommProtocol& protocol)
{
    return block.StreamIn(protocol) > 0;
}

// The header's counts are single bytes; entries beyond 255 are left out so
// that the count always matches what follows it.
constexpr std::size_t kMaxHeaderEntries = 255;
} // namespace

CParameter::CParameter(uint8 id, QString name, uint16 address, uint16 value)
    : mID(id), mName(std::move(name)), mAddress(address), mValue(value)
{
}

void CLookupTableData::LoadDefinitions(const CModuleTypeLookupTableXMLIF& reader)
{
    mID = reader.GetID();
    mName = reader.GetName();
    mName2.clear();
    mDeviceID = reader.GetDeviceID();
    // An address of 0x80000000 or above is held as a negative number with the same 32 bits.
    mStartAddress = static_cast<int32>(reader.GetStartAddr());
    mByteCount = static_cast<int32>(reader.GetByteCount());
}

// Sets just the four definition fields; mBlock and mParameters keep what they held.
void CParameterBlock::LoadDefinitions(const CModuleTypeBlockXMLIF& reader)
{
    mID = reader.GetID();
    mName = reader.GetName();
    mStartAddress = reader.GetStartAddr();
    mByteCount = reader.GetByteCount();
}

// The pointer refers to the map's own entry, so it is good only while that entry exists; an
// unknown ID gives null.
const CParameter* CParameterBlock::GetParameter(uint8 id) const
{
    const auto it = mParameters.find(id);
    return it == mParameters.end() ? nullptr : &it->second;
}

// A block with no attached object counts as read, so a definition nobody hooked up does not fail
// the whole FPGA. With an object, a StreamIn result of 0 or less is a failure.
bool CParameterBlock::GetConfigDataFromModule(CCommProtocol& protocol) const
{
    return !mBlock || StreamedIn(*mBlock, protocol);
}

// Returns true even with no object attached, since Commit hands back no result.
bool CParameterBlock::PutConfigDataToModule(CCommProtocol& protocol) const
{
    Commit(protocol);
    return true;
}

bool CParameterBlock::PutConfigDataToModuleFPGA(CCommProtocol& protocol) const
{
    if (mBlock)
        mBlock->StreamOutFPGA(protocol);
    return true;
}

void CParameterBlock::Commit(CCommProtocol& protocol) const
{
    if (mBlock)
        mBlock->StreamOut(protocol);
}

// The FPGA ID is passed in because a block does not know its owner. Without an attached object it
// returns before the refresh, so nothing reaches the protocol. The refresh must stay ahead of
// StreamIn, so that the read follows it.
void CParameterBlock::Restore(CCommProtocol& protocol, uint8 fpga)
{
    if (!mBlock)
        return;
    protocol.RefreshFPGA(fpga, mID);
    mBlock->StreamIn(protocol);
}

// Both 16-bit fields go out high byte first. ID 3 with start 0x1234 and count 0x0040 becomes 03 12
// 34 00 40.
void CParameterBlock::StreamOut(std::string& out) const
{
    out.push_back(static_cast<char>(mID));
    out.push_back(static_cast<char>(mStartAddress >> 8));
    out.push_back(static_cast<char>(mStartAddress & 0xFF));
    out.push_back(static_cast<char>(mByteCount >> 8));
    out.push_back(static_cast<char>(mByteCount & 0xFF));
}

CFPGAFirmware::CFPGAFirmware() : mVersion(CVersion::_nullVersion) {}

void CFPGAFirmware::LoadDefinitions(const CModuleTypeFPGAXMLIF& reader)
{
    mInterfaceID = reader.GetFirmwareInterfaceID();
    mDeviceID = reader.GetFirmwareDeviceID();
    mStartAddress = static_cast<int32>(reader.GetFirmwareStart());
    mVersionStartAddress = static_cast<int32>(reader.GetFirmwareVersionStart());
}

void CFPGAInfo::LoadDefinitions(const CModuleTypeFPGAXMLIF& reader)
{
    mID = reader.GetID();
    mName = reader.GetName();
    mInterfaceID = reader.GetFPGAInterfaceID();
    mDeviceID = reader.GetFPGADeviceID();
    mLUTRegAddress = static_cast<int32>(reader.GetLUTRegAddress());
    mFirmware.LoadDefinitions(reader);

    std::list<CModuleTypeBlockXMLIF*> blocks;
    reader.GetListOfBlocks(blocks);
    for (const CModuleTypeBlockXMLIF* blockReader : blocks)
    {
        CParameterBlock block;
        block.LoadDefinitions(*blockReader);
        // The map keeps a copy, and a repeated ID replaces the earlier entry. The new entry has a
        // null mBlock, so loading again over a known ID detaches its block object.
        mBlocks[block.mID] = block;
    }
    // The listed readers belong to this method; they can go now because the values have been
    // copied out.
    DeleteReaders(blocks);

    std::list<CModuleTypeLookupTableXMLIF*> tables;
    reader.GetListOfLookupTables(tables);
    for (const CModuleTypeLookupTableXMLIF* tableReader : tables)
    {
        CLookupTableData table;
        table.LoadDefinitions(*tableReader);
        mLookupTables[table.mID] = table;
    }
    DeleteReaders(tables);
}

// A block whose ID is not in the definitions is ignored. Only the address is kept, so the object
// must outlive this entry, and a second object with the same ID takes the place of the first.
void CFPGAInfo::AddConfigBlock(CConfigBlockIF& block)
{
    const auto it = mBlocks.find(block.mBlockID);
    if (it != mBlocks.end())
        it->second.mBlock = &block;
}

// The map's ordering gives the IDs in ascending order, without duplicates.
void CFPGAInfo::GetBlockIDList(std::vector<uint8>& ids) const
{
    ids.clear();
    for (const auto& [id, block] : mBlocks)
        ids.push_back(id);
}

void CFPGAInfo::GetLUTIDList(std::vector<uint8>& ids) const
{
    ids.clear();
    for (const auto& [id, table] : mLookupTables)
        ids.push_back(id);
}

const CParameterBlock* CFPGAInfo::GetConfigBlock(uint8 block) const
{
    const auto it = mBlocks.find(block);
    return it == mBlocks.end() ? nullptr : &it->second;
}

const CLookupTableData* CFPGAInfo::GetLUT(uint8 lut) const
{
    const auto it = mLookupTables.find(lut);
    return it == mLookupTables.end() ? nullptr : &it->second;
}

CLookupTableData* CFPGAInfo::GetLUT(uint8 lut)
{
    const auto it = mLookupTables.find(lut);
    return it == mLookupTables.end() ? nullptr : &it->second;
}

// Stops at the first block that fails, in ID order, leaving the later ones unread. An FPGA without
// blocks gives true.
bool CFPGAInfo::GetConfigDataFromModule(CCommProtocol& protocol) const
{
    for (const auto& [id, block] : mBlocks)
        if (!block.GetConfigDataFromModule(protocol))
            return false;
    return true;
}

bool CFPGAInfo::PutConfigDataToModule(CCommProtocol& protocol) const
{
    Commit(protocol);
    return true;
}

// False means that the block ID is unknown; a known block gives true.
bool CFPGAInfo::PutConfigDataToModule(CCommProtocol& protocol, uint8 block) const
{
    const CParameterBlock* definition = GetConfigBlock(block);
    return definition && definition->PutConfigDataToModule(protocol);
}

bool CFPGAInfo::PutConfigDataToModuleFPGA(CCommProtocol& protocol, uint8 block) const
{
    const CParameterBlock* definition = GetConfigBlock(block);
    return definition && definition->PutConfigDataToModuleFPGA(protocol);
}

void CFPGAInfo::Commit(CCommProtocol& protocol) const
{
    for (const auto& [id, block] : mBlocks)
        block.PutConfigDataToModule(protocol);
}

void CFPGAInfo::Commit(CCommProtocol& protocol, uint8 block) const
{
    if (const CParameterBlock* definition = GetConfigBlock(block))
        definition->Commit(protocol);
}

void CFPGAInfo::Restore(CCommProtocol& protocol)
{
    for (auto& [id, block] : mBlocks)
        block.Restore(protocol, mID);
}

void CFPGAInfo::Restore(CCommProtocol& protocol, uint8 block)
{
    const auto it = mBlocks.find(block);
    if (it != mBlocks.end())
        it->second.Restore(protocol, mID);
}

// Writes four bytes, then five for each block, so two blocks make 14 bytes. Interface and device
// IDs keep only their low byte, and an interface of -1 goes out as 0xFF.
void CFPGAInfo::StreamOut(std::string& out) const
{
    const std::size_t count = std::min(mBlocks.size(), kMaxHeaderEntries);
    out.push_back(static_cast<char>(mID));
    out.push_back(static_cast<char>(count));
    out.push_back(static_cast<char>(mInterfaceID & 0xFF));
    out.push_back(static_cast<char>(mDeviceID & 0xFF));
    std::size_t written = 0;
    for (const auto& [id, block] : mBlocks)
    {
        // The comparison uses the value before the increment. With 256 blocks, count is 255:
        // entries 0 to 254 are written and the last one ends the loop.
        if (written++ == count)
            break;
        block.StreamOut(out);
    }
}
