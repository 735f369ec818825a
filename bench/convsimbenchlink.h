#pragma once

// convsim started with its options and its pseudo-terminal open as the
// converter's port, with the protocol over it: what the benchmarks against
// convsim start from. The port closes before convsim is stopped.

#include <QString>
#include <QStringList>

#include <memory>

#include "convsimprocess.h"
#include "platform/macserialif.h"
#include "protocol/commprotocol.h"
#include "ptybench.h"

class CConvsimBenchLink
{
public:
    explicit CConvsimBenchLink(const QStringList& options) : mConvsim(ConvsimPath())
    {
        const QString path = mConvsim.Start(options);
        if (path.isEmpty())
        {
            mError = "convsim did not start (set VYR_CONVSIM)";
            return;
        }
        mSerial = OpenTerminalPort(path, MacSerialIF::kDefaultReadTimeoutMs);
        if (!mSerial)
        {
            mError = "cannot open the pseudo-terminal";
            return;
        }
        mProtocol = std::make_unique<CCommProtocol>(*mSerial, mProgress);
    }

    CConvsimBenchLink(const CConvsimBenchLink&) = delete;
    CConvsimBenchLink& operator=(const CConvsimBenchLink&) = delete;

    // Null when convsim did not start or its terminal did not open; Error() says which.
    CCommProtocol* Protocol() const { return mProtocol.get(); }
    const char* Error() const { return mError; }

private:
    CConvsimProcess mConvsim;
    std::unique_ptr<MacSerialIF> mSerial;
    NullProgress mProgress;
    std::unique_ptr<CCommProtocol> mProtocol;
    const char* mError = nullptr;
};
