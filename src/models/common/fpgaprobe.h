#pragma once

// Whether the FPGA that holds a model's settings block answers, so that
// settings are written only into an FPGA that can take them. The FPGA
// answers a one-byte read of its first register on the control bus; 0xFF
// there means that nothing answered.
//
// Three states. Trusting (after connecting or pressing Update): writes go
// out and nothing is probed, so that the update chain's writes are not held
// back. Probing (the panel's refresh moves there once no job is queued):
// the next use of the block probes first; writes and status reads wait for
// an answer. Reachable: the FPGA answered; nothing is probed again until
// the next update.
//
// A block keeps one as a mutable member, since its const write may probe.

#include "base/vyrtypes.h"

class CCommProtocol;

class CFpgaProbe
{
public:
    enum class State
    {
        kTrusting,
        kProbing,
        kReachable,
    };

    static constexpr uint32 kProbeAddress = 0;
    static constexpr uint8 kNoAnswer = 0xFF;

    State GetState() const;

    // Trusting to probing; the panel's refresh calls it while no job is
    // queued. Other states stay as they are.
    void StartProbing();
    // Back to trusting, before a firmware update starts.
    void Rearm();

    // Reads the probe byte when probing (after a good block read); see
    // IsWritable for what the answer means.
    void Probe(const CCommProtocol& protocol, uint8 fpgaId);
    // True when the block may reach the FPGA now. While probing this reads
    // the probe byte of device fpgaId first: an answer other than 0xFF, or
    // a converter that does not know the read at all (it has no probe),
    // makes the FPGA reachable; 0xFF or a failed read keeps it probing.
    bool IsWritable(const CCommProtocol& protocol, uint8 fpgaId);
    // The same for reading the FPGA's status registers: only a reachable
    // FPGA is read (a trusting block does not probe).
    bool IsReadable(const CCommProtocol& protocol, uint8 fpgaId);

    bool mFPGAReachable = false;
    bool mWriteBeforeProbe = true;
};
