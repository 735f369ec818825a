#pragma once

#include <QString>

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
    bool operator==(const CConverterId& other) const
    {
        return mModuleType == other.mModuleType && mSerial == other.mSerial;
    }
    bool operator!=(const CConverterId& other) const { return !(*this == other); }
};
