// The command engine: construction, result-code tables, progress, the command
// log, configuration blocks, single parameters and register peek and poke.
// The connect sequence and identity live in cmdengine_connect.cpp, images in
// cmdengine_image.cpp.
#include "engine/cmdengine.h"

#include <QCoreApplication>

#include "catalogue/fpgainfo.h"
#include "catalogue/moduletypes.h"
#include "engine/moduleinfo.h"
#include "platform/appif.h"
#include "protocol/configblockif.h"
#include "protocol/errorreportif.h"
#include "protocol/serialif.h"

namespace
{
// Stands in for a missing link so that every command fails cleanly as an
// unwritable frame instead of dereferencing nothing.
class CNoSerialLink : public CSerialIF
{
public:
    void QuerySerialPorts() override {}
    bool OpenSerialPort(int) override { return false; }
    void CloseSerialPort() override {}
    bool IsSerialPortOpen() override { return false; }
    int GetSerialPortCount() const override { return 0; }
    int GetLastOpenError() const override { return 0; }
    uint32 StreamIn(uint8*, uint32) override { return 0; }
    bool StreamOut(const uint8*, uint32) override { return false; }
    void FlushInput() override {}
};

// A missing link is replaced only for the protocol: the engine's own mSerialIF stays null, so
// isConnected() remains false and Disconnect() skips the port.
CSerialIF& LinkOrNone(CSerialIF* serial)
{
    // Static, so the reference handed to the protocol stays valid for as long as any engine can
    // use it; engines without a link share this one stateless object.
    static CNoSerialLink none;
    return serial ? *serial : none;
}

using R = CCmdEngine::ResultCode;
using P = CCommProtocol;

// One row per protocol result that some table maps to a code of its own;
// everything else is kProtocolFailure.
struct CMapRow
{
    // The protocol's result is the key; the columns after it follow MapTable's order, except that
    // kModuleType has none and borrows mIdentity. A new column needs its own case in MapResult.
    int mProtocol;
    R mIdentity, mReset, mDevice, mImage, mFPGAImage;
};

// Each row is filled by position, so a swapped entry compiles without complaint. For example,
// P::kUnknownCommand reads as kResetRefused (-24) in the reset column and as kBadResponse (-13) in
// the other four.
constexpr CMapRow kMapRows[] = {
    {P::kOK, R::kOk, R::kOk, R::kOk, R::kOk, R::kOk},
    {P::kWriteFailed, R::kWriteFailed, R::kWriteFailed, R::kWriteFailed, R::kWriteFailed,
     R::kWriteFailed},
    {P::kUnknownCommand, R::kBadResponse, R::kResetRefused, R::kBadResponse, R::kBadResponse,
     R::kBadResponse},
    {P::kBadCmdByteCount, R::kBadResponse, R::kBadResponse, R::kBadResponse, R::kBadResponse,
     R::kBadResponse},
    {P::kWrongResponse, R::kBadResponse, R::kBadResponse, R::kBadResponse, R::kBadResponse,
     R::kBadResponse},
    {P::kPacketSizeOfZero, R::kProtocolFailure, R::kProtocolFailure, R::kProtocolFailure,
     R::kBadResponse, R::kBadResponse},
    {P::kTimedOut, R::kTimedOut, R::kTimedOut, R::kTimedOut, R::kTimedOut, R::kTimedOut},
    {P::kCannotAllocateMemory, R::kProtocolFailure, R::kProtocolFailure, R::kProtocolFailure,
     R::kOutOfMemory, R::kOutOfMemory},
    {P::kCannotReadFromStream, R::kProtocolFailure, R::kProtocolFailure, R::kProtocolFailure,
     R::kImageStreamFailed, R::kImageStreamFailed},
    {P::kBadByteCountFromStream, R::kProtocolFailure, R::kProtocolFailure, R::kProtocolFailure,
     R::kImageStreamFailed, R::kImageStreamFailed},
    {P::kOpAborted, R::kProtocolFailure, R::kProtocolFailure, R::kProtocolFailure, R::kAborted,
     R::kAborted},
    {P::kBadInterface, R::kProtocolFailure, R::kProtocolFailure, R::kBadInterface,
     R::kProtocolFailure, R::kProtocolFailure},
    {P::kBadFPGAID, R::kProtocolFailure, R::kProtocolFailure, R::kProtocolFailure,
     R::kProtocolFailure, R::kBadFPGAID},
    {P::kJtagTdoMismatch, R::kProtocolFailure, R::kProtocolFailure, R::kProtocolFailure,
     R::kProtocolFailure, R::kJtagTdoMismatch},
    {P::kJtagUnknownInstruction, R::kProtocolFailure, R::kProtocolFailure, R::kProtocolFailure,
     R::kProtocolFailure, R::kJtagUnknownInstruction},
};

struct CTextRow
{
    // A plain int rather than ResultCode, because GetResultText takes any number.
    int mCode;
    const char* mText;
};

// QT_TRANSLATE_NOOP only marks the literals for translation; the lookup happens in GetResultText,
// which must name the same "MainWindow" context or the translations are not found. Codes without a
// row, such as kTimedOut (-10), get the text for an unknown code.
const CTextRow kTextRows[] = {
    {0, QT_TRANSLATE_NOOP("MainWindow", "Ok")},
    {-1, QT_TRANSLATE_NOOP("MainWindow", "Unknown device")},
    {-2, QT_TRANSLATE_NOOP("MainWindow", "Protocol mismatch")},
    {-3, QT_TRANSLATE_NOOP("MainWindow", "Bad read of Module Type ID")},
    {-4, QT_TRANSLATE_NOOP("MainWindow", "No Module Type")},
    {-5, QT_TRANSLATE_NOOP("MainWindow", "Bad Module Type")},
    {-6, QT_TRANSLATE_NOOP("MainWindow", "No module information")},
    {-7, QT_TRANSLATE_NOOP("MainWindow", "Not connected")},
    {-8, QT_TRANSLATE_NOOP("MainWindow", "Bad FPGA version")},
    {-9, QT_TRANSLATE_NOOP("MainWindow", "Data config disabled")},
    {-21, QT_TRANSLATE_NOOP("MainWindow", "Type Support Not Installed")},
    {-23, QT_TRANSLATE_NOOP("MainWindow", "Wrong module")},
};
} // namespace

// Searches kMapRows for the protocol result and picks the column that belongs to the table.
// P::kBadFPGAID, for instance, gives kBadFPGAID (-19) with kFPGAImage but kProtocolFailure (-11)
// with kImage.
CCmdEngine::ResultCode CCmdEngine::MapResult(int protocolResult, MapTable table)
{
    // What nearly every command comes to, in every table.
    if (protocolResult == P::kOK)
        return kOk;
    // The one place where kModuleType differs from kIdentity, whose column turns this result into
    // kProtocolFailure. It has to come before the loop, which would return the identity code.
    if (table == MapTable::kModuleType && protocolResult == P::kCannotAllocateMemory)
        return kOutOfMemory;
    for (const CMapRow& row : kMapRows)
    {
        if (row.mProtocol != protocolResult)
            continue;
        switch (table)
        {
        case MapTable::kIdentity:
        case MapTable::kModuleType:
            return row.mIdentity;
        case MapTable::kReset:
            return row.mReset;
        case MapTable::kDevice:
            return row.mDevice;
        case MapTable::kImage:
            return row.mImage;
        case MapTable::kFPGAImage:
            return row.mFPGAImage;
        }
    }
    // Reached when no row has this protocol result, so a result added to the protocol reads as a
    // general failure until it gets a row.
    return kProtocolFailure;
}

// Translates on each call, so the text follows the translator installed at that moment.
QString CCmdEngine::GetResultText(int code)
{
    for (const CTextRow& row : kTextRows)
        if (row.mCode == code)
            return QCoreApplication::translate("MainWindow", row.mText);
    return QCoreApplication::translate("MainWindow", "Unknown error code");
}

// mProtocol is declared before mSerialIF and therefore built first, which is why it is given the
// serial parameter and not the member.
CCmdEngine::CCmdEngine(CSerialIF* serial, CErrorReportIF& report, CAppIF& app,
                       ModuleTypeID initialType)
    : mProtocol(LinkOrNone(serial), *this), mSerialIF(serial), mErrorReport(report), mAppIF(&app),
      mModuleTypes(new CModuleTypes(app.GetResourcePath()))
{
    // Done in the body, when mCommandLog and mLogEnabled, both declared after mProtocol, exist and
    // can take events.
    mProtocol.SetCommandLogSink(this);
    mModuleTypes->FindTypes();
    ChangeModuleType(initialType, CVersion::_nullVersion);
}

// The body runs before the members are destroyed, so the link goes while mProtocol still exists:
// nothing in the protocol's destructor may use the link.
CCmdEngine::~CCmdEngine()
{
    delete mSerialIF;
    delete mModuleTypes;
}

// The host is told first, while the port is still open and mConnected still has its old value.
// Nothing checks for an earlier call, so each call notifies the host again. The module model and
// mConfigDataValid keep what they held.
void CCmdEngine::Disconnect()
{
    mAppIF->DisConnection();
    if (mSerialIF)
        mSerialIF->CloseSerialPort();
    mConnected = false;
}

// Progress is stored as given, without a range check. The member is atomic, so a thread other than
// the one running the transfer may read it.
void CCmdEngine::SetProgress(float fraction)
{
    mProgress = fraction;
}

float CCmdEngine::GetProgress()
{
    return mProgress;
}

void CCmdEngine::DebugCommandProtocol(const CCommandLogEvent& event)
{
    mCommandLog.Append(event);
}

void CCmdEngine::ClearCommandLog()
{
    mCommandLog.Clear();
}

bool CCmdEngine::IsKeepingCommandLog() const
{
    return mLogEnabled;
}

void CCmdEngine::KeepCommandLogEvent(const CCommandLogEvent& event)
{
    DebugCommandProtocol(event);
}

void CCmdEngine::AddConfigBlock(CConfigBlockIF& block)
{
    mModuleType.AddConfigBlock(block);
}

// Shared by Set and Flush for whole blocks. mLastBlockWriteResult changes only when a write is
// held back or attempted; the two earlier returns leave the previous result standing.
bool CCmdEngine::WriteBlock(uint8 fpgaId, uint8 blockId)
{
    // Walked here rather than through the module model so that the block's
    // own result is not lost.
    const CFPGAInfo* fpga = mModuleType.GetFPGAInfo(fpgaId);
    const CParameterBlock* block = fpga ? fpga->GetConfigBlock(blockId) : nullptr;
    if (!block)
        return false;
    // The module type defines the block but no object is attached to it: there is nothing to send,
    // and that counts as success.
    if (!block->mBlock)
        return true;
    if (!MayWrite())
    {
        // A held-back write is recorded as a time-out, so a status display shows it like a
        // converter that did not answer.
        mLastBlockWriteResult = CCommProtocol::kTimedOut;
        return false;
    }
    mLastBlockWriteResult = block->mBlock->StreamOut(mProtocol);
    return mLastBlockWriteResult == CCommProtocol::kOK;
}

bool CCmdEngine::Set(uint8 fpgaId, uint8 blockId)
{
    return WriteBlock(fpgaId, blockId);
}

// Goes through the module model, which reports only success or failure here, so
// mLastBlockWriteResult is not updated, unlike with Set and Flush.
bool CCmdEngine::SetFPGA(uint8 fpgaId, uint8 blockId)
{
    if (!MayWrite())
        return false;
    return mModuleType.PutConfigDataToModuleFPGA(mProtocol, fpgaId, blockId);
}

bool CCmdEngine::Flush(uint8 fpgaId, uint8 blockId)
{
    return WriteBlock(fpgaId, blockId);
}

// Reads the blocks into the module model and keeps the outcome in mConfigDataValid. Whatever went
// wrong, the caller gets the single code kConfigDataDisabled (-9).
int CCmdEngine::GetConfigData()
{
    mConfigDataValid = mModuleType.GetConfigDataFromModule(mProtocol);
    return mConfigDataValid ? kOk : kConfigDataDisabled;
}

// Sends the module information held in mModuleType, so the model must be filled in beforehand. The
// write gate is not asked.
CCmdEngine::ResultCode CCmdEngine::InitConfigStorage()
{
    return MapResult(WriteModuleInfo(mProtocol, mModuleType), MapTable::kIdentity);
}

namespace
{
// Gives null as soon as the FPGA, the block or the parameter is not defined, so callers need one
// test only.
const CParameter* FindParameter(const CModuleType& module, uint8 parameterId, uint8 fpgaId,
                                uint8 blockId)
{
    const CFPGAInfo* fpga = module.GetFPGAInfo(fpgaId);
    const CParameterBlock* block = fpga ? fpga->GetConfigBlock(blockId) : nullptr;
    return block ? block->GetParameter(parameterId) : nullptr;
}
} // namespace

// Returns the protocol's raw result, not a ResultCode, or 0 when the parameter is not defined. The
// type of value selects the overload and the number of bytes sent; a plain int fits all three
// equally and does not compile, so callers must pass the exact width.
int CCmdEngine::Set(uint8 parameterId, uint8 fpgaId, uint8 blockId, uint8 value)
{
    const CParameter* parameter = FindParameter(mModuleType, parameterId, fpgaId, blockId);
    if (!parameter)
        return 0;
    return mProtocol.WriteConfigParameter(fpgaId, blockId, parameter->mAddress, &value, 1);
}

int CCmdEngine::Set(uint8 parameterId, uint8 fpgaId, uint8 blockId, uint16 value)
{
    const CParameter* parameter = FindParameter(mModuleType, parameterId, fpgaId, blockId);
    if (!parameter)
        return 0;
    // High byte first: 0x1234 goes out as 0x12, 0x34.
    const uint8 bytes[2] = {uint8(value >> 8), uint8(value)};
    return mProtocol.WriteConfigParameter(fpgaId, blockId, parameter->mAddress, bytes, 2);
}

int CCmdEngine::Set(uint8 parameterId, uint8 fpgaId, uint8 blockId, uint32 value)
{
    const CParameter* parameter = FindParameter(mModuleType, parameterId, fpgaId, blockId);
    if (!parameter)
        return 0;
    // High byte first again: 0x12345678 goes out as 0x12, 0x34, 0x56, 0x78.
    const uint8 bytes[4] = {uint8(value >> 24), uint8(value >> 16), uint8(value >> 8),
                            uint8(value)};
    return mProtocol.WriteConfigParameter(fpgaId, blockId, parameter->mAddress, bytes, 4);
}

// The unnamed last argument only selects the overload. A result of 0 may be the stored value, an
// undefined parameter or a failed read; the caller cannot tell which.
uint8 CCmdEngine::Get(uint8 parameterId, uint8 fpgaId, uint8 blockId, uint8) const
{
    const CParameter* parameter = FindParameter(mModuleType, parameterId, fpgaId, blockId);
    if (!parameter)
        return 0;
    // A failed read leaves the byte at 0 rather than undefined.
    uint8 value = 0;
    mProtocol.ReadConfigParameter(fpgaId, blockId, parameter->mAddress, &value, 1);
    return value;
}

uint16 CCmdEngine::Get(uint8, uint8, uint8, uint16) const
{
    return 0;
}

uint32 CCmdEngine::Get(uint8, uint8, uint8, uint32) const
{
    return 0;
}

// Uses the device table, the only one in which P::kBadInterface keeps a code of its own (-18).
CCmdEngine::ResultCode CCmdEngine::PeekData(InterfaceDefinition iface, uint8 device, uint32 address,
                                            uint8& value) const
{
    return MapResult(mProtocol.ReadDeviceDataImmediate(iface, device, address, &value, 1),
                     MapTable::kDevice);
}

// The buffer must have room for count bytes; being a uint8, count limits one call to 255.
CCmdEngine::ResultCode CCmdEngine::PeekDataBuffer(InterfaceDefinition iface, uint8 device,
                                                  uint32 address, uint8* buffer, uint8 count) const
{
    return MapResult(mProtocol.ReadDeviceDataImmediate(iface, device, address, buffer, count),
                     MapTable::kDevice);
}

// Goes straight to the protocol without asking the write gate, which WriteRegisters does ask.
CCmdEngine::ResultCode CCmdEngine::PokeData(InterfaceDefinition iface, uint8 device, uint32 address,
                                            uint8 value)
{
    return MapResult(mProtocol.WriteDeviceDataImmediate(iface, device, address, &value, 1),
                     MapTable::kDevice);
}

CCmdEngine::ResultCode CCmdEngine::PokeDataBuffer(InterfaceDefinition iface, uint8 device,
                                                  uint32 address, uint8* buffer, uint8 count)
{
    return MapResult(mProtocol.WriteDeviceDataImmediate(iface, device, address, buffer, count),
                     MapTable::kDevice);
}

// Nothing is rolled back: when a write fails, those before it stay in the converter, and afterEach
// has already reported their indexes. An empty list gives kOk without asking the gate.
CCmdEngine::ResultCode CCmdEngine::WriteRegisters(const CRegisterWrites& writes,
                                                  const std::function<void(size_t)>& afterEach)
{
    for (size_t i = 0; i < writes.size(); ++i)
    {
        // Asked again before each write, because the gate may close partway through the list.
        if (!MayWrite())
            return kTimedOut;
        const CRegisterWrite& write = writes[i];
        int result = CCommProtocol::kOK;
        // For a configuration block, mDevice is the FPGA and the low byte of mAddress the block.
        // Sizes are tested before they are narrowed: 65536 bytes would become 0 as a uint16, and
        // 256 bytes to a device register would become 0 as a uint8.
        if (write.mTarget == CRegisterWrite::Target::kConfigBlock)
            result =
                write.mBytes.size() > 0xFFFF
                    ? int(CCommProtocol::kBadByteCountFromStream)
                    : mProtocol.WriteConfigData(write.mDevice, uint8(write.mAddress),
                                                write.mBytes.data(), uint16(write.mBytes.size()));
        else
            result = write.mBytes.size() > 0xFF
                         ? int(CCommProtocol::kBadByteCountFromStream)
                         : mProtocol.WriteDeviceDataImmediate(write.mInterface, write.mDevice,
                                                              write.mAddress, write.mBytes.data(),
                                                              uint8(write.mBytes.size()));
        // An oversized write, marked kBadByteCountFromStream above, comes out of the device table
        // as kProtocolFailure (-11).
        const ResultCode code = MapResult(result, MapTable::kDevice);
        if (code != kOk)
            return code;
        // An empty std::function throws when called, hence the test. The callback runs on the
        // calling thread, before the next write starts.
        if (afterEach)
            afterEach(i);
    }
    return kOk;
}
