#pragma once

#include <QString>

#include <vector>

#include "base/vyrtypes.h"

class CCmdEngine;
class CCommProtocol;
class QSettings;

// A setting of a preset group that did not load as the file has it: its name
// as the panel shows it, and the file's text for it (null: the key is missing).
struct CPresetSetting
{
    QString mName;
    QString mValue;
    // Why a value the setting has was not taken with the file's others, when
    // the block can say ("the converter keeps no pedestal with ..."); empty
    // for a value the setting does not have.
    QString mWhy;
};

// What a block's last Load found in its preset group: how many settings it
// reads, how many of their keys were missing and how many values it did not
// take as they stood (out of range or not numbers), and those settings in
// the order the block read them.
struct CPresetTally
{
    int mSettings = 0;
    int mMissing = 0;
    int mReplaced = 0;
    std::vector<CPresetSetting> mUnloaded;

    int Found() const { return mSettings - mMissing; }
    // Settings that did not load as the file has them.
    int Unloaded() const { return mMissing + mReplaced; }
};

// Base of every model's configuration block: the model's settings, their
// layout on the wire, their preset keys and their factory values. The engine
// finds a block by its FPGA id and block id.
class CConfigBlockIF
{
public:
    CConfigBlockIF(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId);
    virtual ~CConfigBlockIF();

    virtual void ClearToFactoryDefaults() = 0;
    // Each setting as one value of the settings object's current group.
    virtual bool Save(QSettings& settings) const = 0;
    virtual bool Load(QSettings& settings) = 0;
    // What the last Load found; a block that counts nothing says nothing is amiss.
    virtual CPresetTally PresetTally() const;
    // Reads the block from the converter, through a protocol that only
    // reads; the number of block bytes read, 0 on failure.
    virtual int StreamIn(const CCommProtocol& protocol) = 0;
    // Writes the block to the converter; the protocol result.
    virtual int StreamOut(CCommProtocol& protocol) const = 0;
    // Writes the settings straight into the FPGA's registers, for the models
    // that need it; the base sends nothing.
    virtual void StreamOutFPGA(CCommProtocol& protocol) const;
    // The settings as they travel to the converter, and back into the
    // members: what a change the converter did not take is undone with. A
    // block that cannot say gives an empty image and takes none.
    virtual std::vector<uint8> SettingsImage() const;
    virtual void RestoreSettings(const std::vector<uint8>& image);
    // The frames a stored write is, as far as a write cut short needs them
    // told apart. A block whose stored write ends with a commit after the
    // stored image (which makes the FPGA run what was stored) says so: a
    // store left in doubt and found kept after all still wants its commit.
    virtual bool CommitsAfterStore() const { return false; }
    // A block whose stored write writes its live registers first says,
    // after a StreamOut that failed, whether the converter took those and
    // failed only at the store: it runs the settings, and may not keep them.
    virtual bool RanLiveBeforeFailedStore() const { return false; }

    // Read-only: a block is written by the engine, which hands its
    // StreamOut the protocol, never by itself.
    const CCmdEngine& mCmdEngine; // not owned
    uint8 mFPGAID;
    uint8 mBlockID;
};
