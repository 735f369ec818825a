/*
 * Simulates firmware updates over a row of serial ports. CSimPortsLink routes serial calls to
 * whichever converter is attached to the open port, and CSimUpdateBench follows one converter
 * through its updates. Received images reach the bench through a hook, are kept in mFlash by
 * destination and, when they match an image from LearnRelease, set the version the converter
 * reports; a release therefore has to be learned before its images are sent. A reset is only noted
 * by its hook, and the later Advance calls take the converter off its port and bring it back.
 */
#include "simupdate.h"

#include <QFile>

#include <cerrno>

#include "catalogue/assemblies.h"
#include "catalogue/assembliesxml.h"
#include "catalogue/fpgainfo.h"
#include "catalogue/moduletype.h"
#include "catalogue/moduletypexml.h"
#include "simresources.h"

// ---------------------------------------------------------------------------
// CSimPortsLink

CSimPortsLink::CSimPortsLink(int portCount) : mPorts(size_t(portCount > 0 ? portCount : 0))
{
    QuerySerialPorts();
}

void CSimPortsLink::QuerySerialPorts()
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    mListed.clear();
    for (int port = 0; port < int(mPorts.size()); ++port)
        if (mPorts[size_t(port)] && !mPorts[size_t(port)]->IsVanished())
            mListed.push_back(port);
}

bool CSimPortsLink::OpenSerialPort(int index)
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    // Closing comes first, so a failed open leaves no port open. The nested call locks mLock
    // again, which is why that mutex is recursive.
    CloseSerialPort();
    if (index < 0 || index >= int(mListed.size()))
    {
        mLastOpenError = ENOENT;
        return false;
    }
    const int port = mListed[size_t(index)];
    CSimConverter* converter = mPorts[size_t(port)];
    // The port was listed by the last query; since then it may have been unplugged or its
    // converter may have vanished.
    if (!converter || converter->IsVanished())
    {
        mLastOpenError = ENOENT;
        return false;
    }
    mOpenPort = port;
    mOpenIndex = index;
    mLastOpenError = 0;
    return true;
}

void CSimPortsLink::CloseSerialPort()
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    // OpenConverter depends on mOpenPort, so the output is dropped before the port is cleared.
    if (CSimConverter* converter = OpenConverter())
        converter->DiscardOutput();
    mOpenPort = -1;
}

bool CSimPortsLink::IsSerialPortOpen()
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    return mOpenPort >= 0;
}

int CSimPortsLink::GetSerialPortCount() const
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    return int(mListed.size());
}

int CSimPortsLink::GetLastOpenError() const
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    return mLastOpenError;
}

uint32 CSimPortsLink::StreamIn(uint8* buffer, uint32 count)
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    CSimConverter* converter = OpenConverter();
    return converter && buffer ? uint32(converter->Read(buffer, count)) : 0;
}

bool CSimPortsLink::StreamOut(const uint8* data, uint32 count)
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    CSimConverter* converter = OpenConverter();
    if (!converter || converter->IsVanished())
        return false;
    converter->Write(data, count);
    // Handling the frame can itself make the converter vanish, and the write then counts as
    // failed.
    return !converter->IsVanished();
}

void CSimPortsLink::FlushInput()
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    if (CSimConverter* converter = OpenConverter())
        converter->DiscardOutput();
}

int CSimPortsLink::GetOpenPortIndex() const
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    // Closing leaves mOpenIndex as it was, so mOpenPort decides whether it still means anything.
    // The index belongs to the list at the time of the open; a later query may number the ports
    // differently.
    return mOpenPort >= 0 ? mOpenIndex : -1;
}

bool CSimPortsLink::IsDeviceGone() const
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    const CSimConverter* converter = OpenConverter();
    return converter && converter->IsVanished();
}

void CSimPortsLink::Attach(int port, CSimConverter* converter)
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    if (port < 0 || port >= int(mPorts.size()))
        return;
    // A different converter, or none, on the open port closes it; attaching the same one again
    // leaves it open.
    if (port == mOpenPort && mPorts[size_t(port)] != converter)
        mOpenPort = -1;
    mPorts[size_t(port)] = converter;
}

void CSimPortsLink::ReplaceConverter(int port, CSimConverter* converter)
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    if (port < 0 || port >= int(mPorts.size()))
        return;
    // mOpenPort is left alone here, unlike in Attach, so the next read or write on an open port
    // reaches the new converter.
    if (CSimConverter* before = mPorts[size_t(port)])
        before->DiscardOutput();
    mPorts[size_t(port)] = converter;
}

CSimConverter* CSimPortsLink::At(int port) const
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    return port >= 0 && port < int(mPorts.size()) ? mPorts[size_t(port)] : nullptr;
}

int CSimPortsLink::OpenPort() const
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    return mOpenPort;
}

// Takes no lock itself: callers hold mLock. The result is null when no port is open, and also when
// ReplaceConverter put nullptr behind the open one. An open port is always a valid index, as it
// comes from mListed and mPorts keeps its size after construction.
CSimConverter* CSimPortsLink::OpenConverter() const
{
    return mOpenPort >= 0 ? mPorts[size_t(mOpenPort)] : nullptr;
}

// ---------------------------------------------------------------------------
// CSimUpdateBench

namespace
{
// A file that can't be opened gives an empty vector, which HoldsRelease counts as a failure.
std::vector<uint8> FileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return std::vector<uint8>(bytes.begin(), bytes.end());
}
} // namespace

CSimUpdateBench::CSimUpdateBench(CSimConverter& converter, CSimPortsLink& link, int port)
    : mConverter(converter), mLink(link), mPort(port)
{
    mLink.Attach(port, &converter);
    // Both hooks capture this, so the bench has to exist for as long as the converter may call
    // them.
    mConverter.SetImageHook([this](CSimConverter& c, const CSimImage& image)
                            { OnImage(c, image); });
    mConverter.SetResetHook([this](CSimConverter&) { OnReset(); });
}

// Fields stand in the same order as in the keys LearnRelease builds; a received image is matched
// by comparing the two, so both must change together.
CSimUpdateBench::CFlashKey CSimUpdateBench::KeyOf(const CSimImage& image)
{
    return CFlashKey{int(image.mKind), image.mInterface, image.mDevice, image.mLutDevice,
                     image.mStartAddress};
}

int CSimUpdateBench::LearnRelease(const QString& resourceRoot, const QString& typeName,
                                  const CVersion& release)
{
    // The loader's choice of folder and release, made on a scratch converter.
    CSimConverter scratch;
    // Loading into a scratch converter leaves the one under test as it was; only the folder and
    // assembly reported in loaded are used further on.
    CSimLoadedRelease loaded;
    const int result =
        SimConverterFromResources(scratch, resourceRoot, typeName, release, QString(), &loaded);
    if (result != kSimLoadOk)
        return result;

    CAssembliesXML bundle;
    if (!bundle.load(QString(), loaded.mTypeFolder + QStringLiteral("assembly.xml")))
        return kSimNoBundle;
    CAssemblies assemblies;
    assemblies.LoadDefinitions(bundle);
    const CAssembly* chosen = assemblies.GetAssembly(loaded.mAssemblyID);
    if (!chosen)
        return kSimNoRelease;
    CModuleTypeXML reader;
    CModuleType module;
    module.LoadModuleTypeDefinition(
        reader, QStringLiteral("%1/%2").arg(resourceRoot, chosen->mModuleTypeFilename));

    auto path = [&resourceRoot](const QString& name)
    { return QStringLiteral("%1/%2").arg(resourceRoot, name); };
    std::vector<CLearned> learned;
    if (!chosen->mCNCAppFilename.isEmpty())
    {
        CLearned image;
        image.mKind = ESimImageKind::kCNCApp;
        // The application's key has only its kind, with zeros elsewhere, so a received image must
        // carry zeros in those fields to match.
        image.mKey = CFlashKey{int(ESimImageKind::kCNCApp), 0, 0, 0, 0};
        image.mBytes = FileBytes(path(chosen->mCNCAppFilename));
        image.mVersion = chosen->mCNCAppVersion;
        image.mName = chosen->mCNCAppFilename.toStdString();
        learned.push_back(image);
    }
    for (const auto& [id, fpga] : chosen->mFPGAs)
    {
        // An FPGA that the module type doesn't define has no known destination. It is skipped with
        // its lookup tables, and HoldsRelease won't ask for them.
        const CFPGAInfo* info = module.GetFPGAInfo(id);
        if (!info)
            continue;
        CLearned image;
        image.mKind = ESimImageKind::kFPGA;
        image.mFpga = id;
        image.mKey = CFlashKey{
            int(ESimImageKind::kFPGA), uint8(module.GetFPGAFirmwareInterface(id)),
            module.GetFPGAFirmwareDeviceID(id), 0, uint32(module.GetFPGAFirmwareStartAddress(id))};
        image.mBytes = FileBytes(path(fpga.mFilename));
        image.mVersion = fpga.mVersion;
        image.mName = fpga.mFilename.toStdString();
        learned.push_back(image);
        for (const auto& [lutId, lut] : fpga.mLookupTables)
        {
            const CLookupTableData* table = info->GetLUT(lutId);
            if (!table)
                continue;
            CLearned entry;
            entry.mKind = ESimImageKind::kLUT;
            entry.mFpga = id;
            entry.mLut = lutId;
            // A lookup table is reached through its FPGA, so the key joins the FPGA's interface
            // and device with the table's own device and start address. This keeps it apart from
            // the FPGA's image, whose LUT device is 0.
            entry.mKey =
                CFlashKey{int(ESimImageKind::kLUT), uint8(info->mInterfaceID),
                          uint8(info->mDeviceID), table->mDeviceID, uint32(table->mStartAddress)};
            entry.mBytes = FileBytes(path(lut.mFilename));
            entry.mVersion = lut.mVersion;
            entry.mName = lut.mFilename.toStdString();
            learned.push_back(entry);
        }
    }
    // Files are read before the lock is taken, and the list is replaced whole. Any earlier error
    // return leaves the previously learned release in place.
    std::lock_guard<std::mutex> lock(mLock);
    mLearned = std::move(learned);
    return kSimLoadOk;
}

bool CSimUpdateBench::HoldsRelease(std::string* why) const
{
    std::lock_guard<std::mutex> lock(mLock);
    for (const CLearned& image : mLearned)
    {
        const auto it = mFlash.find(image.mKey);
        // An image read as empty fails even if flash holds an equally empty one, so an unreadable
        // file can't pass as written.
        if (it == mFlash.end() || it->second != image.mBytes || image.mBytes.empty())
        {
            if (why)
                *why = (it == mFlash.end() ? "never written: " : "other bytes: ") + image.mName;
            return false;
        }
    }
    // With nothing learned the answer is false, and why is left untouched. Images in flash that
    // the release doesn't name are ignored.
    return !mLearned.empty();
}

void CSimUpdateBench::SetEraseBusy(uint32 busyAnswers)
{
    for (uint8 code : {SimCode::kCNCAppFirmwareUpdate, SimCode::kFPGAFirmwareUpdate,
                       SimCode::kLUTFirmwareUpdate})
        mConverter.BusyBefore(code, busyAnswers, kSimForever);
}

void CSimUpdateBench::SetReturnPlan(const CSimReturnPlan& plan)
{
    std::lock_guard<std::mutex> lock(mLock);
    mPlan = plan;
}

void CSimUpdateBench::SetOnReturn(std::function<void()> onReturn)
{
    std::lock_guard<std::mutex> lock(mLock);
    mOnReturn = std::move(onReturn);
}

void CSimUpdateBench::OnImage(CSimConverter& converter, const CSimImage& image)
{
    std::lock_guard<std::mutex> lock(mLock);
    const CFlashKey key = KeyOf(image);
    // Stored whether or not it matches a learned image; a later image with the same key replaces
    // the earlier one. Without a match the reported versions stay as they are.
    mFlash[key] = image.mData;
    for (const CLearned& learned : mLearned)
    {
        if (learned.mKey != key || learned.mBytes != image.mData)
            continue;
        const uint8 major = learned.mVersion.mMajor;
        const uint8 minor = learned.mVersion.mMinor;
        switch (learned.mKind)
        {
        case ESimImageKind::kCNCApp:
        {
            std::vector<uint8> record = converter.ModuleInfo();
            // Bytes 2 and 3 of the record take the major and minor version, so a record shorter
            // than 4 bytes is left unchanged.
            if (record.size() >= 4)
            {
                record[2] = major;
                record[3] = minor;
                converter.SetModuleInfo(record);
            }
            break;
        }
        case ESimImageKind::kFPGA:
            // During a slow boot the converter must go on reporting 255.255, so the new version
            // waits in mBootedVersions until Advance hands it out.
            if (mBootedVersions.count(learned.mFpga))
                mBootedVersions[learned.mFpga] = {major, minor};
            else
                converter.SetFPGAVersion(learned.mFpga, major, minor);
            break;
        case ESimImageKind::kLUT:
            converter.SetLUTVersion(learned.mFpga, learned.mLut, major, minor);
            break;
        default:
            break;
        }
    }
}

void CSimUpdateBench::OnReset()
{
    std::lock_guard<std::mutex> lock(mLock);
    // The answer to the reset still goes out; it leaves USB right after.
    mState = EState::kResetPending;
    mResetAt = mNow;
    ++mResets;
}

// With mBootMs at 3000 and a reset at clock 1000, Advance(100) makes the converter vanish at 1100,
// and the first advance to reach 4000 brings it back. One Advance(3000) does both in the same
// call. A slow boot ends in a later call at the earliest, because its check is the else branch of
// the return.
void CSimUpdateBench::Advance(int ms)
{
    // The callback is copied under the lock and called after it is released: mLock isn't
    // recursive, so a callback that used Now or Advance would otherwise block on it.
    std::function<void()> onReturn;
    {
        std::lock_guard<std::mutex> lock(mLock);
        mNow += ms;
        if (mState == EState::kResetPending)
        {
            mConverter.SetVanished(true);
            mState = EState::kAway;
        }
        if (mState == EState::kAway && !mPlan.mNeverReturns && mNow >= mResetAt + mPlan.mBootMs)
        {
            mState = EState::kRunning;
            const int port = mPlan.mPort >= 0 ? mPlan.mPort : mPort;
            if (port != mPort)
            {
                // Unplugging the old port closes it in the link if it was open, so the host has to
                // query and open again. A return on the same port skips this and leaves the link's
                // port open.
                mLink.Attach(mPort, nullptr);
                mLink.Attach(port, &mConverter);
                mPort = port;
            }
            if (mPlan.mSerial == CSimReturnPlan::ESerial::kOther)
                mConverter.SetSerialID(mPlan.mOtherSerial);
            else if (mPlan.mSerial == CSimReturnPlan::ESerial::kUnset)
                mConverter.SetSerialIDField(std::string(kSimSerialIDWidth, '\xFF'));
            if (mPlan.mFailConfigReads > 0)
                mConverter.FailWithStatus(SimCode::kReadConfigData, SimCode::kStatusBadFPGAID,
                                          mPlan.mFailConfigReads);
            if (mPlan.mSlowBootMs > 0)
            {
                for (uint8 id : mConverter.FPGAIds())
                {
                    // The real version is saved before 0xFF covers it, so that it can be restored
                    // when the slow boot ends.
                    const auto fpga = mConverter.FPGA(id);
                    mBootedVersions[id] = {fpga->mVersionMajor, fpga->mVersionMinor};
                    mConverter.SetFPGAVersion(id, 0xFF, 0xFF);
                }
                // Counted from the clock at the actual return, not from when the boot time ran
                // out: back at 4000 with mSlowBootMs at 500, the versions stay hidden until 4500.
                mSlowBootUntil = mNow + mPlan.mSlowBootMs;
            }
            // Comes after the port, serial number, failures and versions are set, so the converter
            // reappears with all of them in place.
            mConverter.SetVanished(false);
            onReturn = mOnReturn;
        }
        else if (mSlowBootUntil >= 0 && mNow >= mSlowBootUntil)
        {
            // Includes versions that OnImage changed while they were hidden.
            for (const auto& [id, version] : mBootedVersions)
                mConverter.SetFPGAVersion(id, version.first, version.second);
            mBootedVersions.clear();
            mSlowBootUntil = -1;
        }
    }
    if (onReturn)
        onReturn();
}

int64_t CSimUpdateBench::Now() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mNow;
}

bool CSimUpdateBench::IsAway() const
{
    std::lock_guard<std::mutex> lock(mLock);
    // Already true between the reset and the next advance, while the converter is still on USB.
    return mState != EState::kRunning;
}

int CSimUpdateBench::Resets() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mResets;
}

int CSimUpdateBench::Port() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mPort;
}

std::map<CSimUpdateBench::CFlashKey, std::vector<uint8>> CSimUpdateBench::Flash() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mFlash;
}
