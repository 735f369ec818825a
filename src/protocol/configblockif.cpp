/*
 * Gives configuration blocks neutral defaults for the optional operations, so a block without a
 * settings image, preset tally or register write need not override them.
 */
#include "protocol/configblockif.h"

CConfigBlockIF::CConfigBlockIF(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId)
    : mCmdEngine(engine), mFPGAID(fpgaId), mBlockID(blockId)
{
}

CConfigBlockIF::~CConfigBlockIF() = default;

void CConfigBlockIF::StreamOutFPGA(CCommProtocol&) const {}

std::vector<uint8> CConfigBlockIF::SettingsImage() const
{
    return {};
}

void CConfigBlockIF::RestoreSettings(const std::vector<uint8>&) {}

CPresetTally CConfigBlockIF::PresetTally() const
{
    return CPresetTally();
}
