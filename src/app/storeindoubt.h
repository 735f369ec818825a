#pragma once

#include <QString>

#include <optional>
#include <utility>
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
// garbled or busy past its bound), until the converter is read again, and
// the change it belongs to: whose it is, what was written, the debts that
// would undo the change were it not taken (its put-backs, its restore),
// and what the line says once the converter's storage settles it. Every
// debt of the change is settled with it: either the change is kept (what
// would undo it is given up) or it is not (they go).
class CStoreInDoubt
{
public:
    struct Doubt
    {
        CConverterId to;
        CStoredImage store;
        // The door's count of block writes when it was written.
        uint64 writeNumber = 0;
        // What would undo the change, given up once it is found kept.
        std::vector<COwedWrite*> undo;
        // What the line says when it is found kept, or not; nothing when
        // empty (the panel's own write).
        QString keptText;
        QString notKeptText;
        // The change is whole new settings (a preset, the factory
        // settings): kept, they give up every debt that would put settings
        // back.
        bool replacesSettings = false;
        // The store was a step of a change taken in steps, not its last:
        // kept, it holds part of the change, which goes back all the same.
        bool partOfAChange = false;
    };

    // A store now in doubt, in place of any earlier one.
    void Open(Doubt doubt) { mDoubt = std::move(doubt); }
    bool IsOpen() const { return mDoubt.has_value(); }
    // The doubt open now, if any: the change in doubt can be named.
    Doubt* Current() { return mDoubt ? &*mDoubt : nullptr; }
    // undo is owed to converter to in case the store in doubt was not
    // taken, when it is owed as part of the same change: to the converter
    // of the doubt, no block written since the store (writesMade).
    void Join(const CConverterId& to, uint64 writesMade, COwedWrite& undo)
    {
        if (!mDoubt || mDoubt->to != to || mDoubt->writeNumber != writesMade)
            return;
        for (const COwedWrite* joined : mDoubt->undo)
            if (joined == &undo)
                return;
        mDoubt->undo.push_back(&undo);
    }
    // Whether undo, owed to converter to, waits for the store in doubt to
    // be settled.
    bool Holds(const COwedWrite& undo, const CConverterId& to) const
    {
        if (!mDoubt || mDoubt->to != to)
            return false;
        for (const COwedWrite* joined : mDoubt->undo)
            if (joined == &undo)
                return true;
        return false;
    }
    // The doubt of converter connected, taken out to be settled; none for
    // another converter (it waits for its own).
    std::optional<Doubt> TakeFor(const CConverterId& connected)
    {
        if (!mDoubt || mDoubt->to != connected)
            return std::nullopt;
        return std::exchange(mDoubt, std::nullopt);
    }
    const Doubt* For(const CConverterId& connected) const
    {
        return mDoubt && mDoubt->to == connected ? &*mDoubt : nullptr;
    }

private:
    std::optional<Doubt> mDoubt;
};
