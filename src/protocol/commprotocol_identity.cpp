// Identity commands: module type, release version and the fixed-width text fields.
#include "protocol/commprotocol.h"

#include <QByteArray>

#include <cstring>
#include <vector>

#include "base/log/logcategories.h"
#include "protocol/serialif.h"
#include "protocol/wirebytes.h"

namespace
{
// The longest prefix of the text's UTF-8 form that fits the field and ends on
// a whole character, so the converter never stores half a character.
int FieldBytes(const QByteArray& utf8, int width)
{
    int n = utf8.size() < width ? utf8.size() : width;
    if (n < utf8.size())
    {
        // utf8[n] is the first byte left out. While it is a continuation byte (10xxxxxx) the cut
        // lies inside a character, so n steps back to that character's lead byte. With seven ASCII
        // letters, a two-byte letter and a width of 8, n goes from 8 to 7 and the last letter is
        // dropped whole.
        while (n > 0 && (uchar(utf8[n]) & 0xC0) == 0x80)
            --n;
    }
    return n;
}
} // namespace

// id is set only after a reply of the right length has been read in full; a failure leaves the
// caller's value alone.
int CCommProtocol::ReadModuleTypeID(ModuleTypeID& id)
{
    const char* const name = "ReadModuleTypeID";
    mSerial.FlushInput();
    const uint8 frame[3] = {kReadModuleTypeIDCmd, 0x00, 0x03};
    uint8 header[4] = {};
    const int result = Exchange(frame, sizeof(frame), kReadModuleTypeIDResponse, header, name);
    if (result != kOK)
        return result;
    const uint16 length = wire::Get16(header + 1);
    // Four header bytes and one type byte.
    if (length != 5)
    {
        qCDebug(lcProtocol, "%s: %u bytes, expected 5, flushing", name, unsigned(length));
        mSerial.FlushInput();
        return RefuseReply(kBadCmdByteCount);
    }
    qCDebug(lcProtocol, "\t%s:Streaming in", name);
    uint8 type = 0;
    const int read = ReadPayload(&type, 1);
    if (read != kOK)
        return read;
    // An unset field reads 0xFF: no recognised model.
    id = ModuleTypeID(type == 0xFF ? 0 : type);
    return kOK;
}

int CCommProtocol::WriteModuleTypeID(ModuleTypeID id)
{
    mSerial.FlushInput();
    const uint8 frame[4] = {kWriteModuleTypeIDCmd, 0x00, 0x04, uint8(id)};
    return ExchangeBare(frame, sizeof(frame), kWriteModuleTypeIDResponse);
}

int CCommProtocol::ReadReleaseVersion(uint8& major, uint8& minor) const
{
    // Answered like a firmware revision: two version bytes.
    const uint8 frame[3] = {kReadReleaseVersionCmd, 0x00, 0x03};
    // ReadRevision flushes the input itself, so no flush is needed before it.
    return ReadRevision(frame, sizeof(frame), kReadReleaseVersionResponse, major, minor);
}

int CCommProtocol::WriteReleaseVersion(uint8 major, uint8 minor)
{
    mSerial.FlushInput();
    const uint8 frame[5] = {kWriteReleaseVersionCmd, 0x00, 0x05, major, minor};
    return ExchangeBare(frame, sizeof(frame), kWriteReleaseVersionResponse);
}

// The fixed-width text readers share this and differ only in command, width and log name. The
// reply must be the four-byte header plus width bytes, 12 for a field of 8, and out changes only
// once the whole field has arrived.
int CCommProtocol::ReadTextField(CmdResponseByteCode code, int width, const char* name,
                                 QString& out) const
{
    mSerial.FlushInput();
    const uint8 frame[3] = {code, 0x00, 0x03};
    uint8 header[4] = {};
    const int result =
        Exchange(frame, sizeof(frame), CmdResponseByteCode(code + 0x40), header, name);
    if (result != kOK)
        return result;
    const uint16 length = wire::Get16(header + 1);
    const uint16 required = uint16(width + 4);
    if (length != required)
    {
        if (name)
            qCDebug(lcProtocol, "%s: too few bytes (%u), expected %u, flushing", name,
                    unsigned(length), unsigned(required));
        mSerial.FlushInput();
        return RefuseReply(kBadCmdByteCount);
    }

    // One byte wider than the field and zeroed, so decoding stops inside it.
    std::vector<char> field(width + 1, 0);
    const int read = ReadPayload(reinterpret_cast<uint8*>(field.data()), uint32(width));
    if (read != kOK)
        return read;
    // The text ends at its first zero byte, or at the extra one when the field is full.
    out = QString::fromUtf8(field.data(), int(std::strlen(field.data())));
    // Both messages print name through %s, so a caller passing either code must give a name; the
    // readers that pass null use other codes.
    if (code == kReadModuleNameCmd)
        qCDebug(lcProtocol, "\t%s: Got ModuleName: %s", name, out.toUtf8().constData());
    else if (code == kReadSerialIDCmd)
        qCDebug(lcProtocol, "\t%s: Got SerialID: %s", name, out.toUtf8().constData());
    return kOK;
}

// The frame starts out zeroed, so a short text is padded to the full width: ABC in a field of 8
// makes 11 bytes, three of header, three letters and five zeros. FieldBytes cuts a longer text.
int CCommProtocol::WriteTextField(int width, uint8 code, const QString& text)
{
    std::vector<uint8> frame(width + 3, 0);
    frame[0] = code;
    wire::Put16(&frame[1], uint32(width + 3));
    const QByteArray utf8 = text.toUtf8();
    const int n = FieldBytes(utf8, width);
    std::memcpy(&frame[3], utf8.constData(), size_t(n));

    // As in ReadTextField, the reply code lies 0x40 above the command.
    return ExchangeBare(frame.data(), uint32(frame.size()), CmdResponseByteCode(code + 0x40));
}

int CCommProtocol::ReadModuleName8(QString& name) const
{
    return ReadTextField(kReadModuleNameCmd, 8, "ReadModuleName8", name);
}

int CCommProtocol::ReadModuleName16(QString& name) const
{
    // The null name keeps ReadTextField's own messages out of the log.
    return ReadTextField(kReadModuleName16Cmd, 16, nullptr, name);
}

int CCommProtocol::ReadBoardAssemblyID(QString& id) const
{
    return ReadTextField(kReadBoardAssemblyIDCmd, 9, nullptr, id);
}

int CCommProtocol::ReadSerialID(QString& serial) const
{
    return ReadTextField(kReadSerialIDCmd, 8, "ReadSerialID", serial);
}

int CCommProtocol::WriteModuleName8(QString name)
{
    return WriteTextField(8, kWriteModuleNameCmd, name);
}

int CCommProtocol::WriteModuleName16(QString name)
{
    return WriteTextField(16, kWriteModuleNameCmd, name);
}

int CCommProtocol::WriteBoardAssemblyID(QString id)
{
    return WriteTextField(9, kWriteBoardAssemblyIDCmd, id);
}

int CCommProtocol::WriteSerialID(QString serial)
{
    return WriteTextField(8, kWriteSerialIDCmd, serial);
}
