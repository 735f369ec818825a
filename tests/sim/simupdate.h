#pragma once

// What a firmware update needs of the simulated converter beyond the
// protocol: several USB ports it can leave and come back on, flash that keeps
// the images it was sent, versions that follow the images, and a reset after
// which it goes away and returns, timed by a clock the test advances.

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "base/vyrtypes.h"
#include "catalogue/version.h"
#include "protocol/serialif.h"
#include "simconverter.h"

// A row of USB serial ports, each empty or with a simulated converter behind
// it. Empty ports and ports of vanished converters are not listed. Safe to
// use from several threads; the converters must outlive the link.
class CSimPortsLink : public CSerialIF
{
public:
    explicit CSimPortsLink(int portCount);

    void QuerySerialPorts() override;
    bool OpenSerialPort(int index) override;
    void CloseSerialPort() override;
    bool IsSerialPortOpen() override;
    int GetSerialPortCount() const override;
    int GetLastOpenError() const override;
    uint32 StreamIn(uint8* buffer, uint32 count) override;
    bool StreamOut(const uint8* data, uint32 count) override;
    void FlushInput() override;
    int GetOpenPortIndex() const override;
    // The converter behind the open port has vanished.
    bool IsDeviceGone() const override;

    // Plugs a converter into a port (nullptr unplugs it). The port list
    // changes with the next query, as on a real bus.
    void Attach(int port, CSimConverter* converter);
    // Another converter behind the same adapter (one powered off, another
    // on): the port stays open, and what the first had not yet sent is gone.
    void ReplaceConverter(int port, CSimConverter* converter);
    CSimConverter* At(int port) const;
    // The port open now, -1 for none.
    int OpenPort() const;

private:
    CSimConverter* OpenConverter() const;

    mutable std::recursive_mutex mLock;
    std::vector<CSimConverter*> mPorts;
    std::vector<int> mListed; // index -> port
    int mOpenPort = -1;
    int mOpenIndex = -1;
    int mLastOpenError = 0;
};

// How a converter comes back after its reset.
struct CSimReturnPlan
{
    enum class ESerial
    {
        kSame,  // the serial number it had
        kOther, // mOtherSerial
        kUnset, // an erased field
    };

    bool mNeverReturns = false;
    int mBootMs = 3000; // from the reset until it is back on USB
    int mPort = -1;     // the port it comes back on; -1: the one it left
    ESerial mSerial = ESerial::kSame;
    std::string mOtherSerial = "SN999999";
    int mSlowBootMs = 0;      // its FPGAs report 255.255 this long after it is back
    int mFailConfigReads = 0; // its first configuration reads fail (header lost)
};

// One converter across firmware updates. It takes over the converter's image
// and reset hooks.
class CSimUpdateBench
{
public:
    // Where an image is kept: kind, bus, LUT device, start address.
    using CFlashKey = std::tuple<int, uint8, uint8, uint8, uint32>;

    CSimUpdateBench(CSimConverter& converter, CSimPortsLink& link, int port);

    // Learns the images of a release from the resource folder (as
    // SimConverterFromResources chooses it): where each goes and which
    // version it carries. A received image that matches one sets that
    // version in the converter. Returns a SimConverterFromResources result.
    int LearnRelease(const QString& resourceRoot, const QString& typeName,
                     const CVersion& release = CVersion::_nullVersion);
    // True when flash holds every image of the learned release, byte for
    // byte, where it belongs; why names the first that does not.
    bool HoldsRelease(std::string* why = nullptr) const;

    // Image announcements are answered busy this many times (erasing).
    void SetEraseBusy(uint32 busyAnswers);
    void SetReturnPlan(const CSimReturnPlan& plan);
    // Called (without locks held) when the converter is back on USB.
    void SetOnReturn(std::function<void()> onReturn);

    // Moves the clock: a reset converter leaves USB at the first advance and
    // returns when its boot time is over.
    void Advance(int ms);
    int64_t Now() const;
    bool IsAway() const;
    int Resets() const;
    int Port() const;
    std::map<CFlashKey, std::vector<uint8>> Flash() const;

private:
    struct CLearned
    {
        CFlashKey mKey;
        std::vector<uint8> mBytes;
        ESimImageKind mKind;
        uint8 mFpga = 0;
        uint8 mLut = 0;
        CVersion mVersion;
        std::string mName;
    };

    enum class EState
    {
        kRunning,
        kResetPending,
        kAway,
    };

    void OnImage(CSimConverter& converter, const CSimImage& image);
    void OnReset();
    static CFlashKey KeyOf(const CSimImage& image);

    CSimConverter& mConverter;
    CSimPortsLink& mLink;
    mutable std::mutex mLock;
    int mPort;
    int64_t mNow = 0;
    int64_t mResetAt = 0;
    int64_t mSlowBootUntil = -1;
    EState mState = EState::kRunning;
    int mResets = 0;
    CSimReturnPlan mPlan;
    std::function<void()> mOnReturn;
    std::vector<CLearned> mLearned;
    std::map<CFlashKey, std::vector<uint8>> mFlash;
    // FPGA versions hidden while the converter boots slowly.
    std::map<uint8, std::pair<uint8, uint8>> mBootedVersions;
};
