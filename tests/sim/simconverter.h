#pragma once

#include "base/vyrtypes.h"

#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// Command codes as the converter sees them; an answer carries code + 0x40.
namespace SimCode
{
constexpr uint8 kReadProtocolVersion = 0x80;
constexpr uint8 kReadModuleInfo = 0x81;
constexpr uint8 kWriteModuleInfo = 0x82;
constexpr uint8 kReadModuleTypeID = 0x83;
constexpr uint8 kReadFPGAFirmwareVersion = 0x84;
constexpr uint8 kSafeBootFirmwareUpdate = 0x85;
constexpr uint8 kCNCAppFirmwareUpdate = 0x86;
constexpr uint8 kFPGAFirmwareUpdate = 0x87;
constexpr uint8 kSendData = 0x88;
constexpr uint8 kRequestData = 0x89;
constexpr uint8 kTransferComplete = 0x8A;
constexpr uint8 kWriteConfigData = 0x8B;
constexpr uint8 kReadConfigData = 0x8C;
constexpr uint8 kWriteConfigParameter = 0x8D;
constexpr uint8 kReadConfigParameter = 0x8E;
constexpr uint8 kAbort = 0x91;
constexpr uint8 kRefreshConfig = 0x92;
constexpr uint8 kWriteDeviceData = 0x93;
constexpr uint8 kReadDeviceData = 0x94;
constexpr uint8 kReadReleaseVersion = 0x95;
constexpr uint8 kWriteReleaseVersion = 0x96;
constexpr uint8 kReadModuleName = 0x97;
constexpr uint8 kWriteModuleName = 0x98;
constexpr uint8 kReadBoardAssemblyID = 0x99;
constexpr uint8 kWriteBoardAssemblyID = 0x9A;
constexpr uint8 kReadSerialID = 0x9B;
constexpr uint8 kWriteSerialID = 0x9C;
constexpr uint8 kWriteDeviceDataImmediate = 0x9D;
constexpr uint8 kReadDeviceDataImmediate = 0x9E;
constexpr uint8 kWriteModuleTypeID = 0x9F;
constexpr uint8 kReset = 0xA0;
constexpr uint8 kLUTFirmwareUpdate = 0xA1;
constexpr uint8 kReadLUTFirmwareVersion = 0xA2;
constexpr uint8 kReadModuleName16 = 0xA3;

constexpr uint8 kUnknownCommandResponse = 0xFF;
constexpr uint8 kResponseOffset = 0x40;

// Status bytes of the answer header.
constexpr uint8 kStatusOK = 0x00;
constexpr uint8 kStatusBusy = 0x02;
constexpr uint8 kStatusJtagUnknownInstruction = 0xF8;
constexpr uint8 kStatusJtagTdoMismatch = 0xF9;
constexpr uint8 kStatusBadFPGAID = 0xFA;
constexpr uint8 kStatusInvalidConfigData = 0xFB;
constexpr uint8 kStatusBadConfigBlockID = 0xFC;
constexpr uint8 kStatusBadCmdByteCount = 0xFD;
constexpr uint8 kStatusTimedOut = 0xFE;
constexpr uint8 kStatusUnknownCommand = 0xFF;
} // namespace SimCode

// Widths of the converter's fixed text fields. Both name forms share one
// 16-byte store: the short form is its first 8 bytes.
constexpr size_t kSimModuleNameWidth = 16;
constexpr size_t kSimShortModuleNameWidth = 8;
constexpr size_t kSimBoardAssemblyIDWidth = 9;
constexpr size_t kSimSerialIDWidth = 8;
constexpr size_t kSimModuleInfoSize = 5;

// One rule of fault injection. A rule matches frames with its command code
// (or every frame); it lets mSkip matching frames pass, then applies to the
// next mTimes of them (kSimForever: to all). Busy rules add busy answers in
// front of whatever else happens; of the other rules, the first applicable
// one in the order they were added shapes the answer.
struct CSimFault
{
    enum Kind
    {
        kErrorStatus,   // header only, status mValue; the command is not carried out
        kResponseCode,  // answer under response code mValue; 0xFF is the unknown-command
                        // answer (0xFF 00 04 00) and the command is not carried out
        kShortHeader,   // only the first mValue (< 4) header bytes, nothing after
        kShortPayload,  // whole header, payload cut to mValue bytes
        kLengthField,   // length field mValue, bytes as they would be
        kExtraPayload,  // mValue more payload bytes (0xEE) and a length field to match
        kDataCount,     // data replies (0x89, 0x8E, 0x9E) report and carry mValue bytes
        kBusy,          // mValue busy answers (kSimForever: busy for ever) before the answer
        kGarble,        // as many pseudo-random bytes as the answer has, in its place: a line
                        // that garbles; the command is carried out. The first byte is never
                        // the answer's code nor 0xFF, so no garbled answer passes by chance
        kNoAnswer,      // the frame is swallowed: no answer, not carried out
        kAnswerLost,    // carried out as if answered, but no byte of the answer (busy answers
                        // included) reaches the host: an answer lost on the line
        kStopAnswering, // from this frame on the converter answers nothing at all
        kVanish,        // the converter leaves the link at this frame
    };

    Kind mKind = kErrorStatus;
    int mCode = -1; // command code to match; -1 matches every frame
    int mSkip = 0;
    int mTimes = 1;
    uint32 mValue = 0;
    // Length field of each busy answer; above 4 the answer carries that many
    // bytes, below 4 it is a malformed busy answer of just the header.
    uint16 mBusyLength = 4;
    // Register reads and writes only: the register address and byte count a
    // frame must carry to match; -1 matches any (other frames never match a
    // rule that sets them).
    int64 mAddress = -1;
    int64 mCount = -1;

    // A rule of kind with its value for frames with code (-1: every frame),
    // after skip of them pass, for the next times.
    static CSimFault On(int code, Kind kind, uint32 value = 0, int skip = 0, int times = 1)
    {
        CSimFault fault;
        fault.mKind = kind;
        fault.mCode = code;
        fault.mValue = value;
        fault.mSkip = skip;
        fault.mTimes = times;
        return fault;
    }
};

constexpr int kSimForever = -1;
constexpr uint32 kSimBusyForever = 0xFFFFFFFFu;

struct CSimConfigBlock
{
    uint16 mStartAddress = 0;
    std::vector<uint8> mData;
};

struct CSimLUT
{
    uint8 mDeviceId = 0;
    uint32 mStartAddress = 0;
    uint8 mVersionMajor = 0;
    uint8 mVersionMinor = 0;
};

struct CSimFPGA
{
    uint8 mId = 0;
    uint8 mInterfaceId = 0xFF; // control bus; 0xFF for none, as the header carries it
    uint8 mDeviceId = 0;
    uint16 mVersionAddress = 0;
    uint8 mVersionMajor = 0xFF;
    uint8 mVersionMinor = 0xFF;
    std::map<uint8, CSimConfigBlock> mBlocks;
    std::map<uint8, CSimLUT> mLUTs;
};

enum class ESimImageKind
{
    kSafeBoot,
    kCNCApp,
    kFPGA,
    kLUT,
};

// A firmware or LUT image the converter received completely.
struct CSimImage
{
    ESimImageKind mKind = ESimImageKind::kSafeBoot;
    uint8 mInterface = 0;
    uint8 mDevice = 0;
    uint8 mLutDevice = 0;
    uint32 mStartAddress = 0;
    uint32 mLutRegisterAddress = 0;
    uint32 mAnnouncedSize = 0;
    std::vector<uint8> mData;
};

// The converter's side of the command protocol. Bytes written to it are
// gathered into frames; each whole frame is recorded, carried out and
// answered (each command by a handler of its own, in the simcommands_*.cpp
// file of its group), and the answer bytes wait in an output queue until
// read. All public operations lock, so a test may look at the converter
// while a host thread talks to it. Hooks run with the lock held; they may use
// the state setters and getters, but not Write or Read.
class CSimConverter
{
public:
    CSimConverter();

    // ---- The byte stream ----
    void Write(const uint8* data, size_t count);
    // Takes up to count answer bytes; returns how many.
    size_t Read(uint8* buffer, size_t count);
    size_t PendingOutput() const;
    void DiscardOutput();
    // True while the converter keeps answering busy to the last frame.
    bool IsBusyForEver() const;
    // Bytes that could not start a frame and were dropped to find one.
    size_t DiscardedBytes() const;

    // ---- Frames received ----
    std::vector<std::vector<uint8>> Frames() const;
    std::vector<std::vector<uint8>> FramesWithCode(uint8 code) const;
    size_t FrameCount() const;
    void ClearFrames();

    // ---- Identity ----
    // A fresh converter speaks protocol 1 and reports safe boot 1.0,
    // controller application 2.0 and module-info value 1 (identity readable);
    // its type, release and texts are unset.
    void SetProtocolVersion(uint8 version);
    void SetModuleInfo(const std::vector<uint8>& record); // 5 bytes
    std::vector<uint8> ModuleInfo() const;
    std::vector<uint8> ModuleTypeHeader() const; // as last written, empty before
    // Stores a header as if the host had written it, taking its FPGAs and
    // blocks into the converter's table. A header whose counts do not add up
    // to its length is kept but changes nothing else, and gives false.
    bool SetModuleTypeHeader(const std::vector<uint8>& header);
    void SetModuleTypeID(uint8 type); // 0xFF: unset
    uint8 ModuleTypeID() const;
    void SetReleaseVersion(uint8 major, uint8 minor);
    uint8 ReleaseMajor() const;
    uint8 ReleaseMinor() const;
    // Text setters take UTF-8 and store the first bytes that fit, zero padded.
    void SetModuleName(const std::string& utf8);
    void SetBoardAssemblyID(const std::string& utf8);
    void SetSerialID(const std::string& utf8);
    // Raw fields, exactly their width; an unset field is all 0xFF.
    void SetModuleNameField(const std::string& bytes);
    void SetBoardAssemblyIDField(const std::string& bytes);
    void SetSerialIDField(const std::string& bytes);
    void UnsetIdentityTexts();
    std::string ModuleNameField() const;
    std::string BoardAssemblyIDField() const;
    std::string SerialIDField() const;
    // The field up to its first zero byte.
    std::string ModuleName() const;
    std::string BoardAssemblyID() const;
    std::string SerialID() const;

    // ---- FPGAs, configuration blocks, LUTs ----
    // Adding an FPGA or block that exists replaces its bus, or resizes the
    // block keeping what fits.
    void AddFPGA(uint8 fpga, uint8 interfaceId, uint8 deviceId, uint16 versionAddress = 0);
    void SetFPGAVersion(uint8 fpga, uint8 major, uint8 minor);
    void AddConfigBlock(uint8 fpga, uint8 block, uint16 size, uint16 startAddress = 0);
    void AddLUT(uint8 fpga, uint8 lut, uint8 deviceId, uint32 startAddress);
    void SetLUTVersion(uint8 fpga, uint8 lut, uint8 major, uint8 minor);
    bool HasConfigBlock(uint8 fpga, uint8 block) const;
    std::vector<uint8> ConfigBlock(uint8 fpga, uint8 block) const;
    bool SetConfigBlock(uint8 fpga, uint8 block, const std::vector<uint8>& data);
    std::optional<CSimFPGA> FPGA(uint8 fpga) const;
    std::vector<uint8> FPGAIds() const;

    // ---- Device registers ----
    // Spaces are sparse and made on first use; unwritten bytes read as the
    // fill value.
    void SetRegister(uint8 interfaceId, uint8 device, uint32 address, uint8 value);
    uint8 Register(uint8 interfaceId, uint8 device, uint32 address) const;
    void SetRegisterFill(uint8 value);

    // ---- Transfers and images ----
    void SetPacketSize(uint16 size);
    uint16 PacketSize() const;
    // Largest count one data reply carries (0 makes every reply empty).
    void SetDataReplyLimit(std::optional<uint16> limit);
    std::vector<CSimImage> Images() const;
    std::optional<CSimImage> LastImage(ESimImageKind kind) const;
    std::optional<CSimImage> FPGAImage(uint8 interfaceId, uint8 device, uint32 start) const;
    bool TransferOpen() const;
    int ResetCount() const;
    int RefreshCount() const;

    // ---- Hooks for per-model behaviour ----
    using RegisterReadHook = std::function<void(CSimConverter&, uint8 interfaceId, uint8 device,
                                                uint32 address, uint32 count)>;
    using RegisterWriteHook = RegisterReadHook;
    using BlockWriteHook = std::function<void(CSimConverter&, uint8 fpga, uint8 block)>;
    using ImageHook = std::function<void(CSimConverter&, const CSimImage&)>;
    using ResetHook = std::function<void(CSimConverter&)>;
    void SetRegisterReadHook(RegisterReadHook hook);
    void SetRegisterWriteHook(RegisterWriteHook hook);
    void SetBlockWriteHook(BlockWriteHook hook);
    void SetImageHook(ImageHook hook);
    void SetResetHook(ResetHook hook);
    // The model's own behaviour (tests/sim/models/): status registers that
    // follow its settings. Runs when set, and after every configuration
    // write once the block-write hook has run.
    using ModelBehaviour = std::function<void(CSimConverter&)>;
    void SetModelBehaviour(ModelBehaviour behaviour);
    // The model's answer to a register write (a counter select, ...), run
    // after a test's own register-write hook; a new model behaviour clears it.
    void SetModelRegisterWrite(RegisterWriteHook reaction);
    // The model's answer to a register read (a counter that moves on), run
    // before the registers are read, after a test's own register-read hook;
    // a new model behaviour clears it.
    void SetModelRegisterRead(RegisterReadHook reaction);

    // ---- Faults ----
    void AddFault(const CSimFault& fault);
    void ClearFaults();
    void FailWithStatus(int code, uint8 status, int times = 1);
    void AnswerUnknown(int code, int times = 1);
    void BusyBefore(int code, uint32 busyAnswers, int times = 1);
    // Every answer to code (-1: to every frame) garbled, after skip of them pass.
    void GarbleAnswers(int code, int skip = 0);
    void StopAnsweringAfter(int frames);
    void VanishAfter(int frames);
    bool IsAnswering() const;
    // Falls silent at once: frames are heard and answered no more.
    void StopAnswering();
    // Brings a stopped converter back (as after a power cycle, state kept).
    void ResumeAnswering();
    bool IsVanished() const;
    void SetVanished(bool vanished);

private:
    struct CAnswer
    {
        uint8 mCode = 0;
        uint8 mStatus = 0;
        std::vector<uint8> mPayload;
    };

    struct CPlan
    {
        std::vector<CSimFault> mBusy; // in the order they are sent
        std::optional<CSimFault> mFinal;
    };

    enum class ETransfer
    {
        kNone,
        kConfigWrite,
        kConfigRead,
        kDeviceWrite,
        kDeviceRead,
        kImage,
    };

    struct CTransfer
    {
        ETransfer mKind = ETransfer::kNone;
        uint8 mFpga = 0;
        uint8 mBlock = 0;
        uint8 mInterface = 0;
        uint8 mDevice = 0;
        uint32 mAddress = 0;
        uint32 mTotal = 0;
        uint32 mDone = 0;
        std::vector<uint8> mData;
        CSimImage mImage;
    };

    using Lock = std::lock_guard<std::recursive_mutex>;

    void ParseInput();
    void HandleFrame(const std::vector<uint8>& frame);
    CPlan PlanFaults(const std::vector<uint8>& frame);
    // Carries the frame out and queues its answer, as the plan shapes it.
    void Reply(const std::vector<uint8>& frame, const CPlan& plan);
    CAnswer Execute(const std::vector<uint8>& bytes);
    void Emit(const CAnswer& answer, const std::optional<CSimFault>& fault);
    void AppendBusy(uint8 responseCode, uint16 length);
    // The answer's bytes replaced in place by the garbling fault's.
    void Garble(std::vector<uint8>& bytes, uint8 responseCode);

    // One frame as a command handler sees it: code, length field and
    // payload, as received.
    class CFrame
    {
    public:
        explicit CFrame(const std::vector<uint8>& bytes) : mBytes(bytes) {}
        uint8 Code() const { return mBytes[0]; }
        uint8 Response() const { return static_cast<uint8>(mBytes[0] + SimCode::kResponseOffset); }
        size_t Length() const { return mBytes.size(); }
        uint8 operator[](size_t at) const { return mBytes[at]; }
        uint16 Get16(size_t at) const;
        uint32 Get32(size_t at) const;
        const uint8* From(size_t at) const { return mBytes.data() + at; }
        const std::vector<uint8>& Bytes() const { return mBytes; }

    private:
        const std::vector<uint8>& mBytes;
    };

    using Handler = CAnswer (CSimConverter::*)(const CFrame&);
    // The handler of a command code; null for a command the converter does not know.
    static Handler HandlerFor(uint8 code);

    CAnswer Status(uint8 code, uint8 status) const;
    CAnswer Ok(uint8 code, std::vector<uint8> payload = {}) const;
    CAnswer BadLength(const CFrame& frame) const;

    // Identity (simcommands_identity.cpp)
    CAnswer OnReadProtocolVersion(const CFrame& frame);
    CAnswer OnReadModuleInfo(const CFrame& frame);
    CAnswer OnWriteModuleInfo(const CFrame& frame);
    CAnswer OnReadModuleTypeID(const CFrame& frame);
    CAnswer OnWriteModuleTypeID(const CFrame& frame);
    CAnswer OnReadReleaseVersion(const CFrame& frame);
    CAnswer OnWriteReleaseVersion(const CFrame& frame);
    CAnswer OnReadModuleName(const CFrame& frame);
    CAnswer OnReadModuleName16(const CFrame& frame);
    CAnswer OnWriteModuleName(const CFrame& frame);
    CAnswer OnReadBoardAssemblyID(const CFrame& frame);
    CAnswer OnWriteBoardAssemblyID(const CFrame& frame);
    CAnswer OnReadSerialID(const CFrame& frame);
    CAnswer OnWriteSerialID(const CFrame& frame);
    CAnswer ReadText(const CFrame& frame, const std::string& field, size_t width) const;
    CAnswer WriteModuleTypeHeader(uint8 code, const std::vector<uint8>& header);

    // Firmware and LUT images, data packets, abort and reset (simcommands_transfer.cpp)
    CAnswer OnReadFPGAFirmwareVersion(const CFrame& frame);
    CAnswer OnReadLUTFirmwareVersion(const CFrame& frame);
    CAnswer OnControllerFirmwareUpdate(const CFrame& frame); // safe boot and application
    CAnswer OnFPGAFirmwareUpdate(const CFrame& frame);
    CAnswer OnLUTFirmwareUpdate(const CFrame& frame);
    CAnswer OnSendData(const CFrame& frame);
    CAnswer OnRequestData(const CFrame& frame);
    CAnswer OnTransferComplete(const CFrame& frame);
    CAnswer OnAbort(const CFrame& frame);
    CAnswer OnReset(const CFrame& frame);
    const CSimFPGA* FindFPGAByBus(uint8 interfaceId, uint8 device,
                                  std::optional<uint16> address) const;
    CAnswer OpenTransfer(uint8 code, CTransfer transfer);
    // An image transfer of total bytes announced, its image of the kind.
    static CTransfer ImageTransfer(ESimImageKind kind, uint32 total);
    uint16 DataReplyCount(uint16 wanted, uint32 available) const;

    // Configuration blocks (simcommands_config.cpp)
    CAnswer OnConfigData(const CFrame& frame); // write and read
    CAnswer OnWriteConfigParameter(const CFrame& frame);
    CAnswer OnReadConfigParameter(const CFrame& frame);
    CAnswer OnRefreshConfig(const CFrame& frame);
    CAnswer ConfigParameter(const CFrame& frame, bool write);
    void BlockWritten(uint8 fpga, uint8 block);

    // Device registers (simcommands_device.cpp)
    CAnswer OnDeviceData(const CFrame& frame); // write and read
    CAnswer OnWriteDeviceDataImmediate(const CFrame& frame);
    CAnswer OnReadDeviceDataImmediate(const CFrame& frame);
    std::vector<uint8> ReadRegisters(uint8 interfaceId, uint8 device, uint32 address, uint32 count);
    void WriteRegisters(uint8 interfaceId, uint8 device, uint32 address, const uint8* data,
                        uint32 count);

    mutable std::recursive_mutex mLock;

    std::vector<uint8> mInput;
    std::vector<uint8> mOutput;
    std::vector<uint8> mEndlessBusy; // one busy answer, repeated while non-empty
    size_t mDiscardedBytes = 0;
    std::vector<std::vector<uint8>> mFrames;

    uint8 mProtocolVersion = 1;
    std::vector<uint8> mModuleInfo;
    std::vector<uint8> mModuleTypeHeader;
    uint8 mModuleTypeID = 0xFF;
    uint8 mReleaseMajor = 0xFF;
    uint8 mReleaseMinor = 0xFF;
    std::string mModuleName;
    std::string mBoardAssemblyID;
    std::string mSerialID;

    std::map<uint8, CSimFPGA> mFPGAs;
    std::map<uint32, std::map<uint32, uint8>> mRegisters; // (interface << 8 | device) -> space
    uint8 mRegisterFill = 0;

    uint16 mPacketSize = 256;
    std::optional<uint16> mDataReplyLimit;
    std::optional<uint32> mDataCountOverride; // set while a kDataCount fault shapes an answer
    CTransfer mTransfer;
    std::vector<CSimImage> mImages;
    int mResetCount = 0;
    int mRefreshCount = 0;

    RegisterReadHook mRegisterReadHook;
    RegisterWriteHook mRegisterWriteHook;
    BlockWriteHook mBlockWriteHook;
    ImageHook mImageHook;
    ResetHook mResetHook;
    ModelBehaviour mModelBehaviour;
    RegisterWriteHook mModelRegisterWrite;
    RegisterReadHook mModelRegisterRead;

    std::vector<CSimFault> mFaults;
    uint32 mGarbleState = 0x9E3779B9u; // the garbling fault's generator: the same bytes every run
    bool mAnswering = true;
    bool mVanished = false;
};
