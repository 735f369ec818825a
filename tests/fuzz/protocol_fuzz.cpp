// Arbitrary converter replies fed to every protocol command.
//
// Input: one byte picks the command, three more give its arguments; the rest
// is the converter's side, one reply per frame the host writes. A reply is a
// length byte and that many bytes; length 0xFF takes a 16-bit length from the
// next two bytes, 0xFD a 24-bit one from the next three (the largest reply,
// 65,535 payload bytes behind its header, needs more than 16 bits), 0xFE
// refuses the write instead. Whatever the replies, a
// command must end with a result code of its own, never read or write past a
// buffer, and keep its progress a fraction.

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/moduletype.h"
#include "engine/moduleinfo.h"
#include "fuzzseeds.h"
#include "openlink.h"
#include "protocol/commprotocol.h"
#include "protocol/progressif.h"

namespace
{
class ReplyLink : public COpenLink
{
public:
    ReplyLink(const uint8* data, size_t size) : mData(data), mSize(size) {}

    uint32 StreamIn(uint8* buffer, uint32 count) override
    {
        const size_t n = std::min<size_t>(count, mPending.size() - mRead);
        std::copy(mPending.begin() + mRead, mPending.begin() + mRead + n, buffer);
        mRead += n;
        return uint32(n);
    }

    bool StreamOut(const uint8* data, uint32 count) override
    {
        // Touch every byte the host says it wrote, so a frame built short is caught.
        uint8 sum = 0;
        for (uint32 i = 0; i < count; ++i)
            sum = uint8(sum + data[i]);
        mChecksum ^= sum;

        if (mPos >= mSize)
            return true; // nothing more to say: the converter is silent
        size_t length = mData[mPos++];
        if (length == 0xFE)
            return false;
        if (length == 0xFF || length == 0xFD)
        {
            const int bytes = length == 0xFF ? 2 : 3;
            length = 0;
            for (int i = 0; i < bytes && mPos < mSize; ++i)
                length = length << 8 | mData[mPos++];
        }
        length = std::min(length, mSize - mPos);
        mPending.insert(mPending.end(), mData + mPos, mData + mPos + length);
        mPos += length;
        return true;
    }

    void FlushInput() override
    {
        mPending.clear();
        mRead = 0;
    }

    uint8 mChecksum = 0;

private:
    const uint8* mData;
    size_t mSize;
    size_t mPos = 0;
    std::vector<uint8> mPending;
    size_t mRead = 0;
};

class CheckedProgress : public CProgressIF
{
public:
    void SetProgress(float fraction) override
    {
        if (!(fraction >= 0.0f && fraction <= 1.0f))
            std::abort();
        mLast = fraction;
    }
    float GetProgress() override { return mLast; }

private:
    float mLast = 0.0f;
};

// A buffer of exactly the size the command is told, on the heap, so that the
// address sanitizer sees a byte too far.
std::vector<uint8> Buffer(uint32 size)
{
    return std::vector<uint8>(size, 0xA5);
}

int Run(CCommProtocol& p, uint8 command, uint8 a, uint8 b, uint8 c)
{
    const uint16 size = uint16(b << 8 | c);
    const uint16 small = uint16(size % 1200);
    const InterfaceDefinition bus = InterfaceDefinition(int(int8(a)) % 6);
    std::vector<uint8> buffer = Buffer(small);
    const std::vector<uint8> data(small, 0x3C);
    std::istringstream image(std::string(size, 'i'));
    // Sometimes the stream is shorter than the size the command is given.
    std::istringstream shortImage(std::string(small, 's'));
    std::istream& stream = (a & 0x80) ? shortImage : image;
    uint8 byte = 0, major = 0, minor = 0;
    QString text;
    ModuleTypeID type = ModuleTypeID(0);

    switch (command % 38)
    {
    case 0:
        return p.ReadProtocolVersion(byte);
    case 1:
        return p.ReadModuleTypeID(type);
    case 2:
        return p.WriteModuleTypeID(ModuleTypeID(a));
    case 3:
        return p.ReadReleaseVersion(major, minor);
    case 4:
        return p.WriteReleaseVersion(a, b);
    case 5:
        return p.ReadModuleName8(text);
    case 6:
        return p.ReadModuleName16(text);
    case 7:
        return p.ReadBoardAssemblyID(text);
    case 8:
        return p.ReadSerialID(text);
    case 9:
    {
        // Texts of any length, cut at any byte of a multi-byte character.
        const QString name = QString::fromUtf8(QByteArray(int(c % 40), char(a | 0x80)));
        switch (b % 4)
        {
        case 0:
            return p.WriteModuleName8(name);
        case 1:
            return p.WriteModuleName16(name);
        case 2:
            return p.WriteBoardAssemblyID(name);
        default:
            return p.WriteSerialID(name);
        }
    }
    case 10:
        return p.WriteConfigData(a, b, data.data(), small);
    case 11:
        return p.ReadConfigData(a, b, buffer.data(), small);
    case 12:
        return p.SendData(data.data(), small, uint16(a | 1));
    case 13:
        return p.RequestData(buffer.data(), small, uint16(a));
    case 14:
        return p.TransferComplete();
    case 15:
    {
        const std::vector<uint8> parameter = Buffer(c);
        return p.WriteConfigParameter(a, b, c, parameter.data(), c);
    }
    case 16:
    {
        std::vector<uint8> parameter = Buffer(c);
        return p.ReadConfigParameter(a, b, 0, parameter.data(), c);
    }
    case 17:
        return p.WriteConfigSubblock(a, b, c, data.data(), small);
    case 18:
        return p.RefreshFPGA(a, b);
    case 19:
        return p.ResetModule();
    case 20:
        return p.SendAbort();
    case 21:
        return p.ReadFPGAFirmwareRevision(bus, b, c, major, minor);
    case 22:
        return p.ReadLUTFirmwareRevision(bus, b, c, 0x60001, major, minor);
    case 23:
        return p.SafeBootFirmwareUpdate(stream, (a & 0x40) ? 65536u + c : size);
    case 24:
        return p.CNCAppFirmwareUpdate(stream, size);
    case 25:
        return p.FPGAFirmwareUpdate(bus, b, 0x100000, stream, size, uint16((a & 0x0F) * 97));
    case 26:
        return p.LUTFirmwareUpdate(bus, b, c, 0x80100, 0x60000, stream, size);
    case 27:
        return p.SendData(stream, size, uint16(c | 1));
    case 28:
    {
        std::vector<uint8> registers = Buffer(c);
        return p.WriteDeviceDataImmediate(bus, b, 0xFFFFFF00u + a, registers.data(), c);
    }
    case 29:
    {
        std::vector<uint8> registers = Buffer(c);
        return p.ReadDeviceDataImmediate(bus, b, 0x200, registers.data(), c);
    }
    case 30:
        return p.WriteDeviceData(bus, b, 0x12345678, data.data(), small);
    case 31:
        return p.WriteDeviceData(bus, b, 0x12345678, stream, small);
    case 32:
        return p.ReadDeviceData(bus, b, 0x12345678, buffer.data(), small);
    case 33:
        return p.ReadConfigSubblock(a, b, c, buffer.data(), small);
    case 34:
    {
        uint8 header[4] = {};
        return p.ReadResponse(header, CmdResponseByteCode(a | 0x80));
    }
    case 35:
    {
        CModuleType module;
        return ReadModuleInfo(p, module);
    }
    case 36:
    {
        CModuleType module;
        return WriteModuleInfo(p, module);
    }
    default:
    {
        // Two commands in a row: what one leaves on the line meets the next.
        const int first = p.ReadSerialID(text);
        const int second = p.WriteConfigData(1, 0, data.data(), small);
        return first < second ? first : second;
    }
    }
}

void DropQtMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

// The commands of Run() that read data from the converter, with the response code each expects.
struct ReadingCommand
{
    uint8 mCase;
    CmdResponseByteCode mResponse;
};

const ReadingCommand kReadingCommands[] = {
    {8, kReadSerialIDResponse},
    {11, kReadConfigDataResponse},
    {13, kRequestDataResponse},
    {16, kReadConfigParameterResponse},
    {29, kReadDeviceDataImmediateResponse},
    {32, kReadDeviceDataResponse},
    {33, kReadConfigSubblockResponse},
    {35, kReadModuleInfoResponse},
};

// Each reading command with the largest reply a converter can send: a header
// that claims 65,535 bytes, with a status of success, and all those bytes.
FuzzSeeds WholeReplies()
{
    constexpr uint32 kPayload = 65535;
    constexpr uint32 kReply = 4 + kPayload;
    FuzzSeeds seeds;
    for (const ReadingCommand& command : kReadingCommands)
    {
        // The command with a valid bus and packet size (127) and the largest sizes, then
        // the reply's 24-bit length.
        QByteArray seed;
        seed.append(char(command.mCase)).append(char(0x7F)).append(2, char(0xFF));
        seed.append(char(0xFD))
            .append(char(kReply >> 16))
            .append(char(kReply >> 8))
            .append(char(kReply));
        seed.append(char(command.mResponse)).append(2, char(0xFF)).append(char(0x00));
        for (uint32 i = 0; i < kPayload; ++i)
            seed.append(char(i * 7));
        seeds.emplace_back(QStringLiteral("whole_reply_%1").arg(command.mCase), seed);
    }
    return seeds;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    WriteSeedsIfAsked(WholeReplies);
    // The commands' diagnostic lines would drown the fuzzer's own output.
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        std::fputs("protocol_fuzz: cannot silence standard output\n", stderr);
    qInstallMessageHandler(DropQtMessages);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8* data, size_t size)
{
    if (size < 4)
        return 0;
    ReplyLink link(data + 4, size - 4);
    CheckedProgress progress;
    CCommProtocol proto(link, progress);
    // A clock that moves a second per reading ends any busy storm quickly.
    int64 now = 0;
    proto.SetMonotonicClock([&now] { return now += 1000; });
    proto.SetLogClock([] { return int64(1700000000000); });
    QString log;
    proto.WatchCommandLines(
        [&log](const QString& html, const QString& text)
        {
            if (log.size() > 100000)
                log.clear();
            log += html;
            log += text;
        });

    const int result = Run(proto, data[0], data[1], data[2], data[3]);
    if (result > 0 || result < CCommProtocol::kWriteFailed)
        std::abort();
    return 0;
}
