// The command engine's firmware and LUT image operations.
#include "engine/cmdengine.h"

#include "catalogue/fpgainfo.h"

namespace
{
// Where a LUT goes when the caller does not take it from the definition.
constexpr uint8 kDefaultLUTDevice = 1;
// LookupTableUpdate uses this register and the device above only when useDefinition is false;
// otherwise both come from the module definition.
constexpr uint32 kDefaultLUTRegister = 0x80100;
constexpr uint32 kLUTSlot0Start = 0x60000;
constexpr uint32 kLUTSlot2Start = 0x70000;
} // namespace

CCmdEngine::ResultCode CCmdEngine::SafeBootFirmwareUpdate(std::istream& image, uint32 size)
{
    return MapResult(mProtocol.SafeBootFirmwareUpdate(image, size), MapTable::kImage);
}

CCmdEngine::ResultCode CCmdEngine::CNCAppFirmwareUpdate(std::istream& image, uint32 size)
{
    return MapResult(mProtocol.CNCAppFirmwareUpdate(image, size), MapTable::kImage);
}

// Sends the image to the interface, device and start address the loaded module type gives for
// fpgaId, then reads the revision back so that the stored version follows the new image.
CCmdEngine::ResultCode CCmdEngine::FPGAFirmwareUpdate(uint8 fpgaId, std::istream& image,
                                                      uint32 size, uint16 packetSize)
{
    const InterfaceDefinition iface =
        InterfaceDefinition(mModuleType.GetFPGAFirmwareInterface(fpgaId));
    const uint8 device = mModuleType.GetFPGAFirmwareDeviceID(fpgaId);
    const uint32 start = uint32(mModuleType.GetFPGAFirmwareStartAddress(fpgaId));

    const int result = mProtocol.FPGAFirmwareUpdate(iface, device, start, image, size, packetSize);
    if (result != CCommProtocol::kOK)
        return MapResult(result, MapTable::kFPGAImage);

    if (CFPGAInfo* fpga = mModuleType.GetFPGAInfo(fpgaId))
    {
        uint8 major = 0, minor = 0;
        // The image is already written here, so a failed read-back keeps the earlier version and
        // the result stays kOk. A good one stores two numbers with 255 in third place, replacing
        // any patch number ReadFPGAAndLUTVersions stored.
        if (mProtocol.ReadFPGAFirmwareRevision(
                InterfaceDefinition(fpga->mInterfaceID), uint8(fpga->mDeviceID),
                uint16(fpga->mFirmware.mVersionStartAddress), major, minor) == CCommProtocol::kOK)
            fpga->mFirmware.mVersion = TwoPartVersion(major, minor);
    }
    return kOk;
}

// With useDefinition the target comes from the FPGA and LUT entries of the loaded module type and
// lutSlot is ignored. Without it the defaults apply and lutSlot, 0 or 2, picks the start address.
// fpgaId needs an entry in both cases: with none, the call returns kOk and sends nothing.
CCmdEngine::ResultCode CCmdEngine::LookupTableUpdate(uint8 fpgaId, uint8 lutId, std::istream& image,
                                                     uint32 size, bool useDefinition, int lutSlot)
{
    CFPGAInfo* fpga = mModuleType.GetFPGAInfo(fpgaId);
    if (!fpga)
        return kOk;

    CLookupTableData* lut = nullptr;
    InterfaceDefinition iface = kSPIControl;
    uint8 fpgaDevice = 0;
    uint8 lutDevice = kDefaultLUTDevice;
    uint32 lutRegister = kDefaultLUTRegister;
    uint32 start = 0;
    if (useDefinition)
    {
        lut = fpga->GetLUT(lutId);
        if (!lut)
            return kOk;
        iface = InterfaceDefinition(fpga->mInterfaceID);
        fpgaDevice = uint8(fpga->mDeviceID);
        lutDevice = lut->mDeviceID;
        lutRegister = uint32(fpga->mLUTRegAddress);
        start = uint32(lut->mStartAddress);
    }
    else if (lutSlot == 0)
        start = kLUTSlot0Start;
    else if (lutSlot == 2)
        start = kLUTSlot2Start;
    else
        return kProtocolFailure;

    const int result =
        mProtocol.LUTFirmwareUpdate(iface, fpgaDevice, lutDevice, lutRegister, start, image, size);
    if (result != CCommProtocol::kOK)
        return MapResult(result, MapTable::kImage);

    // lut is set only on the useDefinition path; a slot write has no entry to update.
    if (lut)
    {
        uint8 major = 0, minor = 0;
        // The revision is read one address past the table's start, as in ReadFPGAAndLUTVersions: a
        // start of 0x60000 is read at 0x60001.
        if (mProtocol.ReadLUTFirmwareRevision(iface, fpgaDevice, lut->mID, start + 1, major,
                                              minor) == CCommProtocol::kOK)
            lut->mVersion = TwoPartVersion(major, minor);
    }
    return kOk;
}
