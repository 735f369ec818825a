#pragma once

// The mailbox through which the 12G FPGAs give a developer the registers of
// their internal function blocks ("widgets"): eight registers at the top of
// the FPGA's register space on the control bus. The widget number, register
// number and, for a write, the 32-bit value are put in place first; the
// control byte, written last, says whether to write or to read. A read's
// value is fetched from the mailbox a fixed time later (there is no ready
// bit).
//
// The texts are hexadecimal as typed, without a prefix; the panels refuse
// an entry that IsValidEntry does not accept before they call this.

#include <QString>

#include "base/vyrtypes.h"
#include "engine/registerwrite.h"

class CCmdEngine;

class CWidgetMailbox
{
public:
    static constexpr uint32 kControlAddress = 248;  // bit 0: 1 write, 0 read
    static constexpr uint32 kRegisterAddress = 249; // widget register number
    static constexpr uint32 kWidgetAddress = 250;   // widget number, low byte first
    static constexpr uint32 kDataAddress = 252;     // value, least significant byte first

    // Reads through engine; writes go through write (the panel's door),
    // each request's writes as one list.
    CWidgetMailbox(const CCmdEngine& engine, uint8 fpgaId, CRegisterWriter write);

    // A widget number of 1-4, a register of 1-2 and (for a write) data of
    // 1-8 hexadecimal digits.
    static bool IsValidEntry(const QString& widgetNumber, const QString& widgetRegister);
    static bool IsValidEntry(const QString& widgetNumber, const QString& widgetRegister,
                             const QString& data);

    // The texts as the mailbox takes them: the widget number's first four
    // digits (after padding to four) as high and low byte, the register's
    // low eight bits, the data's first eight digits (after padding to
    // eight). A pair of characters that is not hexadecimal gives 0.
    static uint16 WidgetNumber(const QString& text);
    static uint8 WidgetRegister(const QString& text);
    static uint32 WidgetData(const QString& text);
    // Eight lower-case hexadecimal digits, most significant first.
    static QString DataText(uint32 value);

    // Each returns 0, or the engine's negative code of the first transfer
    // that failed. Nothing is sent when the control byte cannot be read.
    // The writes go through the door, which says what a failed one came
    // to; what a failed read came to is its caller's to say (FailedRead).
    int WriteWidgetData(const QString& widgetNumber, const QString& widgetRegister,
                        const QString& data);
    int GetWidgetDataReady(const QString& widgetNumber, const QString& widgetRegister);
    // The value read back; 0 when the read failed (the result says so).
    int ReadWidgetData(uint32& value);
    // The same as text: "00000000" when the read failed.
    QString GetWidgetDataAct();
    // The last call failed at a read of the mailbox (nothing was written).
    bool FailedRead() const { return mFailedRead; }

private:
    int SendRequest(uint16 widget, uint8 widgetRegister, const uint32* data);

    const CCmdEngine& mEngine;
    uint8 mFPGAID;
    CRegisterWriter mWrite;
    bool mFailedRead = false;
};
