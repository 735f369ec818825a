#pragma once

#include <QString>

#include "base/vyrtypes.h"

// The developer report of the 4K HDMI-output family: the HDMI sink's EDID
// summary and the SMPTE ST 352 payload identifier of each SDI input, as
// fixed-width plain text appended to a report. registers is the 256-byte
// status-register cache (register n at index n).

// Where a model keeps its EDID summary. The defaults are the PAV-4K's.
struct EdidStatusRegisters
{
    uint8 sinkRegister = 67; // sink attached and its EDID read
    uint8 sinkMask = 0x40;
    uint8 capabilityRegister = 71; // HDMI, YC422, YC444, deep colour, 8-ch audio
    bool showVicFlags = true;      // the 4K VIC lines of vicRegister
    uint8 vicRegister = 72;
    uint8 manufacturerLow = 73; // the high byte follows it
    uint8 productLow = 75;      // the high byte follows it
    // The first capability's name: the kind of link the sink is on.
    const char* firstFlag = "HDMI";
};

// "- - - EDID Status - - -" and either "  No sink detected!" or the flags and
// the manufacturer and product codes.
void AppendEdidStatusText(const uint8* registers, const EdidStatusRegisters& where, QString& text);

// An empty line, "SDI Input <input + 1> Payload ID:" and either
// "   No Payload ID detected." or the format and transport lines, from
// registerA (present bit, picture format and rate) and registerA + 1 (link,
// scan, bit depth, sampling).
void AppendSdiPayloadIdText(const uint8* registers, int input, uint8 registerA, QString& text);

// The Debug page's whole report: the EDID status, then the payload IDs of
// the four SDI inputs (registers 50, 54, 58 and 62).
QString SdiHdmiDebugReport(const uint8* registers,
                           const EdidStatusRegisters& where = EdidStatusRegisters());
