#pragma once

#include <QString>

#include "engine/cmdengine.h"

// Which converter a write is owed to: its serial number and module type, as
// the converter says them when it is asked. Ports and panels outlive the
// converter behind them (a box powered off behind its USB adapter, another
// powered on behind it); these two do not.
struct CConverterId
{
    QString mSerial;
    int mModuleType = -1;

    // A converter connected and identified; the default is none.
    bool IsKnown() const { return mModuleType >= 0; }
    // Whether it can be told from every other converter: one whose serial
    // number was never set (the bench, before Info > Set Serial ID) says
    // the same as every other such converter of its kind.
    bool IsTellable() const
    {
        return IsKnown() && !mSerial.isEmpty() && !CCmdEngine::IsUnset(mSerial);
    }
    bool operator==(const CConverterId& other) const
    {
        return mModuleType == other.mModuleType && mSerial == other.mSerial;
    }
    bool operator!=(const CConverterId& other) const { return !(*this == other); }
};

// A converter and its name as the window gave it ("Port:0 (ZEB-4K,
// SIM00001)"), kept where a write owed to it waits.
struct CNamedConverter
{
    CConverterId mId;
    QString mName;
};
