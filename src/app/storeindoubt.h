#pragma once

#include <optional>
#include <vector>

#include "app/converterid.h"
#include "base/vyrtypes.h"

class COwedWrite;

// A block as a store wrote it.
struct CStoredImage
{
    uint8 fpga = 0;
    uint8 block = 0;
    std::vector<uint8> written;
};

// The last store the converter may or may not have taken (its answer lost,
// garbled or busy past its bound), until the converter is read again: whose,
// what was written, whether the line speaks of it, and the put-backs owed in
// case it was not taken.
class CStoreInDoubt
{
public:
    struct Doubt
    {
        CConverterId to;
        CStoredImage store;
        // The line speaks of the change (a user's, the outermost act's).
        bool said = false;
        // The door's count of block writes when it was written.
        uint64 writeNumber = 0;
        std::vector<COwedWrite*> putBacks;
    };

    // A store now in doubt, in place of any earlier one.
    void Open(Doubt doubt) { mDoubt = std::move(doubt); }
    // putBack is owed in case the store in doubt was not taken, when that
    // store is a write the door made after writesBefore.
    void Join(uint64 writesBefore, COwedWrite& putBack)
    {
        if (mDoubt && mDoubt->writeNumber > writesBefore)
            mDoubt->putBacks.push_back(&putBack);
    }
    // The doubt of the converter connected, taken out to be settled; none
    // for another converter (it waits for its own).
    std::optional<Doubt> TakeFor(const CConverterId& connected)
    {
        if (!mDoubt || mDoubt->to != connected)
            return std::nullopt;
        return std::exchange(mDoubt, std::nullopt);
    }

private:
    std::optional<Doubt> mDoubt;
};
