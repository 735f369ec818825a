#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <istream>

#include "base/vyrtypes.h"
#include "catalogue/moduletype.h"
#include "catalogue/version.h"
#include "engine/registerwrite.h"
#include "protocol/commandlog.h"
#include "protocol/commprotocol.h"
#include "protocol/interfacedefinition.h"
#include "protocol/moduletypeid.h"
#include "protocol/progressif.h"

class CAppIF;
class CAssemblies;
class CConfigBlockIF;
class CErrorReportIF;
class CModuleTypes;
class CSerialIF;

// The one object the program talks to a converter through. It owns the serial
// link it is given and the catalogue of installed module types, embeds the
// protocol and the module model of the connected converter, and turns protocol
// results into its own result codes, by a table chosen per operation.
//
// Nothing here refuses work while disconnected: callers test isConnected()
// first. Operations run on the calling thread; callers keep them from
// overlapping on the link.
//
// It is no QObject: model code holds it as const, and a QObject's signals
// would hand a receiver it as a writable sender().
class CCmdEngine : public CProgressIF, private CCommandLogSinkIF
{
public:
    // 0 success, negative failure. The user texts are GetResultText's.
    enum ResultCode : int
    {
        kOk = 0,
        kUnknownDevice = -1,            // the protocol-version read failed
        kProtocolMismatch = -2,         // protocol version other than 1
        kBadModuleTypeRead = -3,        // not produced here
        kNoModuleType = -4,             // not produced here
        kBadModuleType = -5,            // the converter reports type 0 or above 46
        kNoModuleInfo = -6,             // the module-info record could not be read
        kNotConnected = -7,             // not produced here
        kBadFPGAVersion = -8,           // not produced here
        kConfigDataDisabled = -9,       // not every configuration block was read
        kTimedOut = -10,                // protocol time-out
        kProtocolFailure = -11,         // any failure without a code of its own
        kImageStreamFailed = -12,       // the image stream failed or ran short
        kBadResponse = -13,             // unknown command, bad byte count, wrong response
        kOutOfMemory = -14,             // memory
        kAborted = -17,                 // operation aborted
        kBadInterface = -18,            // bad device interface
        kBadFPGAID = -19,               // bad FPGA id
        kTypeSupportNotInstalled = -21, // not produced here
        kModuleTypeNotWritable = -22,   // module-info value is not 1
        kWrongModule = -23,             // serial number is not the expected one
        kResetRefused = -24,            // reset answered as an unknown command
        kJtagTdoMismatch = -25,
        kJtagUnknownInstruction = -26,
        kWriteFailed = -68, // a frame could not be written to the link
    };

    // Which table turns a protocol result into an engine code.
    enum class MapTable
    {
        kIdentity,   // identity reads and writes
        kReset,      // the reset command
        kDevice,     // register peek and poke
        kImage,      // controller and LUT images
        kFPGAImage,  // FPGA images
        kModuleType, // the connect sequence's module-type read: identity, memory apart
    };

    static ResultCode MapResult(int protocolResult, MapTable table);

    // The user text of an engine code, translatable in the main window's context.
    static QString GetResultText(int code);

    // The text a never-written serial number reads as: eight U+FFFD.
    static bool IsUnset(const QString& serial);

    // A version the converter reports as two numbers: {major, minor, 255, false}.
    static CVersion TwoPartVersion(uint8 major, uint8 minor);

    // serial is owned from here on; app is not.
    CCmdEngine(CSerialIF* serial, CErrorReportIF& report, CAppIF& app,
               ModuleTypeID initialType = kUnknownModuleType);
    ~CCmdEngine() override;

    CCmdEngine(const CCmdEngine&) = delete;
    CCmdEngine& operator=(const CCmdEngine&) = delete;

    // True only for an identified converter on an open port. Inline: every
    // status read asks.
    bool isConnected() const { return mConnected && mSerialIF && mSerialIF->IsSerialPortOpen(); }

    void Disconnect();

    // --- progress of the current bulk transfer ---
    void SetProgress(float fraction) override;
    float GetProgress() override;

    // --- command log ---
    void ClearCommandLog();

    // --- configuration blocks ---
    void AddConfigBlock(CConfigBlockIF& block);
    // The attached block writes itself. False when the module type does not
    // define that FPGA and block, or when the block's write failed; the write's
    // protocol result is kept in mLastBlockWriteResult.
    bool Set(uint8 fpgaId, uint8 blockId);
    bool SetFPGA(uint8 fpgaId, uint8 blockId);
    bool Flush(uint8 fpgaId, uint8 blockId);
    // Asked before every block write above: false holds the write back (the
    // converter is not answering, or has not yet been read whole since it
    // answered again), and the write fails as timed out without a frame.
    // Unset, every write goes out.
    void SetWriteGate(std::function<bool()> mayWrite) { mMayWrite = std::move(mayWrite); }
    int GetConfigData();
    ResultCode InitConfigStorage();

    // --- single parameters (nothing defines parameters yet: 0, no traffic) ---
    int Set(uint8 parameterId, uint8 fpgaId, uint8 blockId, uint8 value);
    int Set(uint8 parameterId, uint8 fpgaId, uint8 blockId, uint16 value);
    int Set(uint8 parameterId, uint8 fpgaId, uint8 blockId, uint32 value);
    uint8 Get(uint8 parameterId, uint8 fpgaId, uint8 blockId, uint8) const;
    uint16 Get(uint8 parameterId, uint8 fpgaId, uint8 blockId, uint16) const;
    uint32 Get(uint8 parameterId, uint8 fpgaId, uint8 blockId, uint32) const;

    // --- device registers (table D) ---
    // Reads are const: the model panels see the engine as const, so that
    // whatever they write goes through their window.
    ResultCode PeekData(InterfaceDefinition iface, uint8 device, uint32 address,
                        uint8& value) const;
    ResultCode PeekDataBuffer(InterfaceDefinition iface, uint8 device, uint32 address,
                              uint8* buffer, uint8 count) const;
    ResultCode PokeData(InterfaceDefinition iface, uint8 device, uint32 address, uint8 value);
    ResultCode PokeDataBuffer(InterfaceDefinition iface, uint8 device, uint32 address,
                              uint8* buffer, uint8 count);
    // Writes each in order and stops at the first that fails: its code, or
    // kOk. The write gate holds them back as it holds block writes (kTimedOut,
    // nothing sent). afterEach, when given, is called with the index of each
    // write taken.
    ResultCode WriteRegisters(const CRegisterWrites& writes,
                              const std::function<void(size_t)>& afterEach = {});

    // --- firmware and LUT images ---
    ResultCode SafeBootFirmwareUpdate(std::istream& image, uint32 size);
    ResultCode CNCAppFirmwareUpdate(std::istream& image, uint32 size);
    ResultCode FPGAFirmwareUpdate(uint8 fpgaId, std::istream& image, uint32 size,
                                  uint16 packetSize);
    ResultCode LookupTableUpdate(uint8 fpgaId, uint8 lutId, std::istream& image, uint32 size,
                                 bool useDefinition, int lutSlot);

    // --- connect sequence and identity ---
    ResultCode Connect(QString expectedSerial);
    ResultCode CheckModule() const;
    void ChangeModuleType(ModuleTypeID id, const CVersion& release);
    void LoadAssemblyDefinitions(ModuleTypeID id, CAssemblies& assemblies);
    void ReadFPGAAndLUTVersions();
    void checkFPGAReleaseVersion();
    uint8 ReadFPGAVersion();

    ResultCode SetModuleName(QString name);
    ResultCode GetModuleName(QString& name) const;
    ResultCode UpdateModuleName();
    // The module name travels in its 16-byte form only for controller
    // applications 0.40 to 0.99.
    bool UsesLongModuleName() const;
    ResultCode SetBoardAssemblyID(QString id);
    ResultCode SetSerialID(QString id);
    ResultCode GetSerialID(QString& id) const;
    ResultCode SetReleaseVersion(uint8 major, uint8 minor);
    ResultCode GetReleaseVersion(uint8& major, uint8& minor) const;
    ResultCode SetModuleType(ModuleTypeID id, const CVersion& release);
    ResultCode ResetModule();
    // The module type the converter gave at its connection (or took since),
    // as it gave it; -1 for a converter whose module information keeps no
    // identity. With mModuleType.mSerialID, who the converter connected is.
    int IdentifiedModuleType() const { return mIdentifiedModuleType; }
    // Asks the converter who it is, as the connection does: its serial
    // number and module type (as IdentifiedModuleType gives it). One that
    // answers after a silence may be another converter. A converter whose
    // module information keeps no identity is asked nothing. kOk when both
    // were read.
    ResultCode ReadIdentity(QString& serial, int& moduleType);

    // Appends one command-log event; the protocol hands it over while
    // IsKeepingCommandLog, on the thread that runs the command.
    void DebugCommandProtocol(const CCommandLogEvent& event);

    // The serial link, for the window and discovery, which open, close and
    // search ports through it. A const engine, as model code holds it, hands
    // it out read-only: its time-out, its open port and that port's name.
    CSerialIF* SerialIF() { return mSerialIF; }
    const CSerialIF* SerialIF() const { return mSerialIF; }

public:
    CCommProtocol mProtocol;
    CModuleType mModuleType;
    // Read by worker threads while the GUI thread changes them.
    std::atomic<bool> mConnected{false};
    std::atomic<bool> mConfigDataValid{false};
    std::atomic<float> mProgress{0.0f};
    // The command log's events; mHtmlLog and mTextLog are its two texts,
    // formatted when they are read. Events are kept only while mLogEnabled.
    CCommandLog mCommandLog;
    CCommandLogText mHtmlLog{mCommandLog, CCommandLog::Kind::kHtml};
    CCommandLogText mTextLog{mCommandLog, CCommandLog::Kind::kText};
    std::atomic<bool> mLogEnabled{false};
    // Protocol result of the last block write through Set or Flush, for a
    // status display; 0 before the first.
    int mLastBlockWriteResult = 0;

private:
    int mIdentifiedModuleType = -1;
    // Never handed out as they are: through them a const engine would still
    // reach the link, the host's connection handlers, the error report and
    // the catalogue, each writable.
    CSerialIF* mSerialIF; // owned
    CErrorReportIF& mErrorReport;
    CAppIF* mAppIF;             // not owned
    CModuleTypes* mModuleTypes; // owned

    bool MayWrite() const { return !mMayWrite || mMayWrite(); }
    std::function<bool()> mMayWrite;

    bool WriteBlock(uint8 fpgaId, uint8 blockId);

    // The protocol hands its events straight here, on the thread that runs
    // the command: nothing is queued to the GUI thread per frame.
    bool IsKeepingCommandLog() const override;
    void KeepCommandLogEvent(const CCommandLogEvent& event) override;
};
