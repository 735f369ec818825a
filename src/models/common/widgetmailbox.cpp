/*
 * Carries hexadecimal entries to an FPGA's widget mailbox and brings register values back. Writing
 * and asking for a read share SendRequest, which reads the control byte through the engine and
 * then hands all register writes to the write callback as one list. A read takes two calls:
 * GetWidgetDataReady places the request, and ReadWidgetData or GetWidgetDataAct later collects the
 * value. mFailedRead is set anew by each request and each fetch, so it describes the latest one
 * only.
 */
#include "widgetmailbox.h"

#include <QRegularExpression>

#include "engine/cmdengine.h"
#include "protocol/interfacedefinition.h"

namespace
{
// The pattern admits digits only, because toUInt in base 16 would also take a "0x" prefix or a
// sign.
bool IsHex(const QString& text, int maxDigits)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]+$"));
    return !text.isEmpty() && text.size() <= maxDigits && hex.match(text).hasMatch();
}

// One pair of characters in base 16; 0 when it is not a number.
uint8 Pair(const QString& text, int at)
{
    bool ok = false;
    const uint value = text.mid(at, 2).toUInt(&ok, 16);
    return ok ? uint8(value) : 0;
}

QString PadFront(const QString& text, int width)
{
    // A longer text is returned whole, not cut; WidgetNumber and WidgetData then read just its
    // leading digits.
    return text.size() >= width ? text : QString(width - text.size(), QLatin1Char('0')) + text;
}
} // namespace

// The engine is held by reference and must outlive the mailbox.
CWidgetMailbox::CWidgetMailbox(const CCmdEngine& engine, uint8 fpgaId, CRegisterWriter write)
    : mEngine(engine), mFPGAID(fpgaId), mWrite(std::move(write))
{
}

bool CWidgetMailbox::IsValidEntry(const QString& widgetNumber, const QString& widgetRegister)
{
    return IsHex(widgetNumber, 4) && IsHex(widgetRegister, 2);
}

bool CWidgetMailbox::IsValidEntry(const QString& widgetNumber, const QString& widgetRegister,
                                  const QString& data)
{
    return IsValidEntry(widgetNumber, widgetRegister) && IsHex(data, 8);
}

uint16 CWidgetMailbox::WidgetNumber(const QString& text)
{
    // "1A" becomes "001A", so the pairs 00 and 1A give 0x001A.
    const QString padded = PadFront(text, 4);
    return uint16(Pair(padded, 0) << 8 | Pair(padded, 2));
}

uint8 CWidgetMailbox::WidgetRegister(const QString& text)
{
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok, 16);
    // Here the last digits count, not the first: "1FF" gives 0xFF.
    return ok ? uint8(value & 0xFF) : 0;
}

uint32 CWidgetMailbox::WidgetData(const QString& text)
{
    const QString padded = PadFront(text, 8);
    // Each byte is widened before its shift, since a uint8 would promote to a signed int and a top
    // byte of 0x80 or more would reach the sign bit.
    return uint32(Pair(padded, 0)) << 24 | uint32(Pair(padded, 2)) << 16 |
           uint32(Pair(padded, 4)) << 8 | Pair(padded, 6);
}

QString CWidgetMailbox::DataText(uint32 value)
{
    return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0'));
}

int CWidgetMailbox::SendRequest(uint16 widget, uint8 widgetRegister, const uint32* data)
{
    uint8 control = 0;
    int result = mEngine.PeekDataBuffer(kSPIControl, mFPGAID, kControlAddress, &control, 1);
    mFailedRead = result != CCmdEngine::kOk;
    if (mFailedRead)
        return result;
    // Only bit 0 is changed; the other seven bits go back as they were read. A null data pointer
    // means a read request.
    control = data ? uint8(control | 0x01) : uint8(control & ~0x01);

    CRegisterWrites writes;
    // Widget 0x1A2B puts 2B at address 250 and 1A at 251.
    writes.push_back(CRegisterWrite::Registers(kSPIControl, mFPGAID, kWidgetAddress,
                                               {uint8(widget & 0xFF), uint8(widget >> 8)}));
    writes.push_back(
        CRegisterWrite::Register(kSPIControl, mFPGAID, kRegisterAddress, widgetRegister));
    if (data)
        writes.push_back(CRegisterWrite::Registers(
            kSPIControl, mFPGAID, kDataAddress,
            {uint8(*data), uint8(*data >> 8), uint8(*data >> 16), uint8(*data >> 24)}));
    // The control byte goes last, and only after everything it acts on is in place.
    writes.push_back(CRegisterWrite::Register(kSPIControl, mFPGAID, kControlAddress, control));
    // A failure from here on leaves mFailedRead false, which tells callers that the read went
    // through and the writes did not.
    return mWrite ? mWrite(writes) : int(CCmdEngine::kNotConnected);
}

int CWidgetMailbox::WriteWidgetData(const QString& widgetNumber, const QString& widgetRegister,
                                    const QString& data)
{
    // The value is passed by address, so writing 0 still counts as a write.
    const uint32 value = WidgetData(data);
    return SendRequest(WidgetNumber(widgetNumber), WidgetRegister(widgetRegister), &value);
}

int CWidgetMailbox::GetWidgetDataReady(const QString& widgetNumber, const QString& widgetRegister)
{
    return SendRequest(WidgetNumber(widgetNumber), WidgetRegister(widgetRegister), nullptr);
}

int CWidgetMailbox::ReadWidgetData(uint32& value)
{
    uint8 bytes[4] = {0, 0, 0, 0};
    const int result = mEngine.PeekDataBuffer(kSPIControl, mFPGAID, kDataAddress, bytes, 4);
    mFailedRead = result != CCmdEngine::kOk;
    // Clearing all four bytes keeps a partly filled buffer from passing for a value.
    if (mFailedRead)
        bytes[0] = bytes[1] = bytes[2] = bytes[3] = 0;
    // Bytes 78 56 34 12 give 0x12345678.
    value = uint32(bytes[3]) << 24 | uint32(bytes[2]) << 16 | uint32(bytes[1]) << 8 | bytes[0];
    return result;
}

QString CWidgetMailbox::GetWidgetDataAct()
{
    uint32 value = 0;
    ReadWidgetData(value);
    return DataText(value);
}
