#pragma once

#include "base/vyrtypes.h"

class CCmdEngine;
class CCommProtocol;
class QSettings;

// Base of every model's configuration block: the model's settings, their
// layout on the wire, their preset keys and their factory values. The engine
// finds a block by its FPGA id and block id.
class CConfigBlockIF
{
public:
    CConfigBlockIF(CCmdEngine& engine, uint8 fpgaId, uint8 blockId);
    virtual ~CConfigBlockIF();

    virtual void ClearToFactoryDefaults() = 0;
    // Each setting as one value of the settings object's current group.
    virtual bool Save(QSettings& settings) const = 0;
    virtual bool Load(QSettings& settings) = 0;
    // How many of the values the last Load read were out of range or not
    // numbers and were replaced by their factory values.
    virtual int PresetValuesReplaced() const;
    // Reads the block from the converter; the number of block bytes read, 0 on failure.
    virtual int StreamIn(CCommProtocol& protocol) = 0;
    // Writes the block to the converter; the protocol result.
    virtual int StreamOut(CCommProtocol& protocol) const = 0;
    // Writes the settings straight into the FPGA's registers, for the models
    // that need it; the base sends nothing.
    virtual void StreamOutFPGA(CCommProtocol& protocol) const;

    CCmdEngine& mCmdEngine; // not owned
    uint8 mFPGAID;
    uint8 mBlockID;
};
