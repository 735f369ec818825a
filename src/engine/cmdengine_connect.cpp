// The connect sequence, the switch between module types and the converter's
// identity: name, serial number, board assembly, release and module type.
#include "engine/cmdengine.h"

#include <memory>

#include "base/log/logcategories.h"
#include "catalogue/assemblies.h"
#include "catalogue/assembliesxmlif.h"
#include "catalogue/fpgainfo.h"
#include "catalogue/moduletypes.h"
#include "catalogue/moduletypexmlif.h"
#include "engine/moduleinfo.h"
#include "platform/appif.h"

namespace
{
// The only module-info value under which the identity may be read or written.
constexpr int32 kIdentityModuleInfo = 1;

// Register 3 of the control bus holds the third number of the FPGA version.
constexpr uint32 kFPGAPatchRegister = 3;

bool IsBadModuleType(int id)
{
    return id == kUnknownModuleType || id > kLastModuleType;
}
} // namespace

bool CCmdEngine::IsUnset(const QString& serial)
{
    return serial == QString(8, QChar(0xFFFD));
}

CVersion CCmdEngine::TwoPartVersion(uint8 major, uint8 minor)
{
    return CVersion{major, minor, 255, false};
}

bool CCmdEngine::UsesLongModuleName() const
{
    const CVersion& app = mModuleType.mCNCApp.mVersion;
    const double version = app.mMajor + app.mMinor / 100.0;
    return version > 0.39 && version < 1.0;
}

CCmdEngine::ResultCode CCmdEngine::CheckModule() const
{
    uint8 version = 0;
    const int result = mProtocol.ReadProtocolVersion(version);
    if (result != CCommProtocol::kOK)
    {
        // Whoever probes judges what the exchange came to, and names the
        // converter when it stops answering.
        qCDebug(lcProtocol, "ReadProtocolVersion failed %d", result);
        return kUnknownDevice;
    }
    return version == 1 ? kOk : kProtocolMismatch;
}

CCmdEngine::ResultCode CCmdEngine::Connect(QString expectedSerial)
{
    const ResultCode probe = CheckModule();
    if (probe != kOk)
        return probe;

    if (ReadModuleInfo(mProtocol, mModuleType) != CCommProtocol::kOK)
        return kNoModuleInfo;

    mConnected = true;
    mConfigDataValid = false;
    mIdentifiedModuleType = -1;

    ResultCode result = kOk;
    bool badType = false;
    if (mModuleType.mModuleInfoValue != kIdentityModuleInfo)
    {
        mModuleType.mModuleTypeID = kUnknownModuleType;
        mModuleType.mBoardAssemblyID.clear();
        mModuleType.mModuleName.clear();
        mModuleType.mSerialID.clear();
        mModuleType.mReleaseVersion = TwoPartVersion(0, 0);
        ChangeModuleType(kUnknownModuleType, CVersion::_nullVersion);
    }
    else
    {
        // The identity reads below write their outputs only on success, so a
        // failed one stores an empty text (255.255 for the release).
        const CExchangeMark identityReads = mProtocol.Mark();
        QString serial;
        mProtocol.ReadSerialID(serial);
        mModuleType.mSerialID = serial;
        if (!expectedSerial.isEmpty() && serial != expectedSerial && !IsUnset(serial))
        {
            // Another converter than the one asked for: not ours to drive.
            mConnected = false;
            return kWrongModule;
        }

        uint8 major = 255, minor = 255;
        mProtocol.ReadReleaseVersion(major, minor);
        const CVersion release = TwoPartVersion(major, minor);
        mModuleType.mReleaseVersion = release;

        QString assembly;
        mProtocol.ReadBoardAssemblyID(assembly);
        mModuleType.mBoardAssemblyID = assembly;

        ModuleTypeID id = kUnknownModuleType;
        const int typeResult = mProtocol.ReadModuleTypeID(id);
        // A converter that left a read of its identity unanswered (no reply,
        // or one that cannot be read) or refused it is not identified either.
        if (typeResult != CCommProtocol::kOK || mProtocol.Since(identityReads).Failed())
        {
            // Not identified: the engine must not count as connected.
            mConnected = false;
            return MapResult(typeResult != CCommProtocol::kOK ? typeResult
                                                              : CCommProtocol::kTimedOut,
                             MapTable::kModuleType);
        }

        mIdentifiedModuleType = int(id);
        badType = IsBadModuleType(id);
        if (id != kUnknownModuleType)
        {
            if (id > kLastModuleType && mModuleTypes->GetPath(id).isEmpty())
                id = kUnknownModuleType;
            mModuleType.mModuleTypeID = id;
        }

        ChangeModuleType(id, release);

        QString name;
        mProtocol.ReadModuleName8(name);
        mModuleType.mModuleName = name;

        ReadFPGAAndLUTVersions();
        mConfigDataValid = mModuleType.GetConfigDataFromModule(mProtocol);
        result = mConfigDataValid ? kOk : kConfigDataDisabled;
    }

    mAppIF->NewConnection();
    return badType ? kBadModuleType : result;
}

CCmdEngine::ResultCode CCmdEngine::ReadIdentity(QString& serial, int& moduleType)
{
    if (mModuleType.mModuleInfoValue != kIdentityModuleInfo)
    {
        serial = mModuleType.mSerialID;
        moduleType = mIdentifiedModuleType;
        return kOk;
    }
    // Two reads and no more, the serial number first, as the connection
    // reads them.
    serial.clear();
    const int serialResult = mProtocol.ReadSerialID(serial);
    if (serialResult != CCommProtocol::kOK)
        return MapResult(serialResult, MapTable::kIdentity);
    ModuleTypeID id = kUnknownModuleType;
    const int typeResult = mProtocol.ReadModuleTypeID(id);
    if (typeResult != CCommProtocol::kOK)
        return MapResult(typeResult, MapTable::kModuleType);
    moduleType = int(id);
    return kOk;
}

void CCmdEngine::ChangeModuleType(ModuleTypeID id, const CVersion& release)
{
    if (mModuleTypes->GetPath(id).isEmpty())
        return;

    CAssemblies assemblies;
    LoadAssemblyDefinitions(id, assemblies);
    const CAssembly* chosen = assemblies.GetAssembly(release);
    if (chosen)
    {
        std::unique_ptr<CModuleTypeXMLIF> reader(mAppIF->GetModuleTypeXMLObject());
        if (reader)
            mModuleType.LoadModuleTypeDefinition(
                *reader, QStringLiteral("%1/%2").arg(mAppIF->GetResourcePath(),
                                                     chosen->mModuleTypeFilename));
    }
    mModuleType.mModuleTypeID = id;
    mAppIF->ChangeModuleType();
}

void CCmdEngine::LoadAssemblyDefinitions(ModuleTypeID id, CAssemblies& assemblies)
{
    const QString folder = mModuleTypes->GetPath(id);
    if (folder.isEmpty())
        return;
    std::unique_ptr<CAssembliesXMLIF> reader(mAppIF->GetAssembliesXMLObject());
    if (!reader)
        return;
    if (!reader->load(QString(), folder + QLatin1String("assembly.xml")))
        reader->TakeErrorText();
    assemblies.LoadDefinitions(*reader);
}

void CCmdEngine::ReadFPGAAndLUTVersions()
{
    for (auto& [fpgaId, fpga] : mModuleType.mFPGAs)
    {
        const InterfaceDefinition iface = InterfaceDefinition(fpga.mInterfaceID);
        const uint8 device = uint8(fpga.mDeviceID);
        uint8 major = 0, minor = 0;
        if (mProtocol.ReadFPGAFirmwareRevision(iface, device,
                                               uint16(fpga.mFirmware.mVersionStartAddress), major,
                                               minor) != CCommProtocol::kOK)
            return;
        uint8 patch = 255;
        mProtocol.ReadDeviceDataImmediate(kSPIControl, 0, kFPGAPatchRegister, &patch, 1);
        fpga.mFirmware.mVersion = CVersion{major, minor, patch, false};

        for (auto& [lutId, lut] : fpga.mLookupTables)
        {
            uint8 lutMajor = 0, lutMinor = 0;
            if (mProtocol.ReadLUTFirmwareRevision(iface, device, lutId,
                                                  uint32(lut.mStartAddress) + 1, lutMajor,
                                                  lutMinor) == CCommProtocol::kOK)
                lut.mVersion = TwoPartVersion(lutMajor, lutMinor);
        }
    }
}

void CCmdEngine::checkFPGAReleaseVersion()
{
    ReadFPGAAndLUTVersions();
}

uint8 CCmdEngine::ReadFPGAVersion()
{
    // 0 when not even the first revision can be read: the panel that asks
    // takes 0 as "no valid version yet".
    uint8 last = 0;
    for (const auto& [fpgaId, fpga] : mModuleType.mFPGAs)
    {
        uint8 major = 0, minor = 0;
        if (mProtocol.ReadFPGAFirmwareRevision(
                InterfaceDefinition(fpga.mInterfaceID), uint8(fpga.mDeviceID),
                uint16(fpga.mFirmware.mVersionStartAddress), major, minor) != CCommProtocol::kOK)
            break;
        last = uint8(major + minor);
    }
    return last;
}

CCmdEngine::ResultCode CCmdEngine::SetModuleName(QString name)
{
    const int result =
        UsesLongModuleName() ? mProtocol.WriteModuleName16(name) : mProtocol.WriteModuleName8(name);
    // The window and the port list show this name as the converter's: one it
    // did not take is not.
    if (result == CCommProtocol::kOK)
        mModuleType.mModuleName = name;
    return MapResult(result, MapTable::kIdentity);
}

CCmdEngine::ResultCode CCmdEngine::GetModuleName(QString& name) const
{
    const int result =
        UsesLongModuleName() ? mProtocol.ReadModuleName16(name) : mProtocol.ReadModuleName8(name);
    return MapResult(result, MapTable::kIdentity);
}

CCmdEngine::ResultCode CCmdEngine::UpdateModuleName()
{
    QString name;
    const ResultCode result = GetModuleName(name);
    if (result == kOk)
        mModuleType.mModuleName = name;
    return result;
}

CCmdEngine::ResultCode CCmdEngine::SetBoardAssemblyID(QString id)
{
    // As the name: the window shows only what the converter took.
    const int result = mProtocol.WriteBoardAssemblyID(id);
    if (result == CCommProtocol::kOK)
        mModuleType.mBoardAssemblyID = id;
    return MapResult(result, MapTable::kIdentity);
}

CCmdEngine::ResultCode CCmdEngine::SetSerialID(QString id)
{
    const int result = mProtocol.WriteSerialID(id);
    if (result == CCommProtocol::kOK)
        mModuleType.mSerialID = id;
    return MapResult(result, MapTable::kIdentity);
}

CCmdEngine::ResultCode CCmdEngine::GetSerialID(QString& id) const
{
    return MapResult(mProtocol.ReadSerialID(id), MapTable::kIdentity);
}

CCmdEngine::ResultCode CCmdEngine::SetReleaseVersion(uint8 major, uint8 minor)
{
    const int result = mProtocol.WriteReleaseVersion(major, minor);
    if (result == CCommProtocol::kOK)
        mModuleType.mReleaseVersion = TwoPartVersion(major, minor);
    return MapResult(result, MapTable::kIdentity);
}

CCmdEngine::ResultCode CCmdEngine::GetReleaseVersion(uint8& major, uint8& minor) const
{
    return MapResult(mProtocol.ReadReleaseVersion(major, minor), MapTable::kIdentity);
}

CCmdEngine::ResultCode CCmdEngine::SetModuleType(ModuleTypeID id, const CVersion& release)
{
    if (mModuleType.mModuleInfoValue != kIdentityModuleInfo)
        return kModuleTypeNotWritable;

    const int result = mProtocol.WriteModuleTypeID(id);
    if (result != CCommProtocol::kOK)
        return MapResult(result, MapTable::kIdentity);

    if (mProtocol.WriteReleaseVersion(release.mMajor, release.mMinor) == CCommProtocol::kOK)
        mModuleType.mReleaseVersion = TwoPartVersion(release.mMajor, release.mMinor);

    mModuleType.mModuleTypeID = id;
    mIdentifiedModuleType = int(id);
    ChangeModuleType(id, release);

    if (ReadModuleInfo(mProtocol, mModuleType) != CCommProtocol::kOK)
        return kNoModuleInfo;
    // The new definition's module-info header; the type is set whether it lands or not.
    InitConfigStorage();
    ReadFPGAAndLUTVersions();
    mModuleType.PutConfigDataToModule(mProtocol);
    return kOk;
}

CCmdEngine::ResultCode CCmdEngine::ResetModule()
{
    return MapResult(mProtocol.ResetModule(), MapTable::kReset);
}
