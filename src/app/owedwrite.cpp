#include "app/owedwrite.h"

#include <QScopedValueRollback>

#include <algorithm>

#include "app/paneldoor.h"

COwedWrite::COwedWrite(CPanelDoor& door, Words words, Kind kind, Write write)
    : mDoor(door), mWords(std::move(words)), mKind(kind), mWrite(std::move(write))
{
}

std::vector<COwedWrite::Debt>::iterator COwedWrite::DebtOfConnected()
{
    const CConverterId connected = mDoor.ConnectedConverter();
    return std::find_if(mDebts.begin(), mDebts.end(),
                        [&connected](const Debt& debt) { return debt.to.to == connected; });
}

std::vector<COwedWrite::Debt>::const_iterator COwedWrite::DebtOfConnected() const
{
    const CConverterId connected = mDoor.ConnectedConverter();
    return std::find_if(mDebts.begin(), mDebts.end(),
                        [&connected](const Debt& debt) { return debt.to.to == connected; });
}

void COwedWrite::Owe(std::vector<uint8> image, const QString& said)
{
    OweTo(mDoor.ConverterConnectedNow(), std::move(image), said);
}

void COwedWrite::OweTo(const CNamedConverter& to, std::vector<uint8> image, const QString& said)
{
    // Nothing is connected to owe it to: there is no converter it was made for.
    if (!to.mId.IsKnown())
        return;
    // One debt a converter: another converter's is its own.
    const auto debt = std::find_if(mDebts.begin(), mDebts.end(),
                                   [&to](const Debt& owed) { return owed.to.to == to.mId; });
    CWriteMadeFor madeFor = mDoor.MadeForNow();
    madeFor.to = to.mId;
    if (debt != mDebts.end())
    {
        debt->to = madeFor;
        debt->image = std::move(image);
        if (!said.isEmpty())
            debt->said = said;
    }
    else
        mDebts.push_back(Debt{madeFor, to.mName, std::move(image), said});
    mDoor.NoteOwed(*this, to.mId);
}

bool COwedWrite::TryNow()
{
    if (mDebts.empty())
        return true;
    // A write that owes itself again while it writes is tried once here.
    if (mWriting || DebtOfConnected() == mDebts.end())
        return DebtOfConnected() == mDebts.end();
    // One that would undo a change whose store is in doubt goes only once the
    // converter's storage has settled it: kept, it is given up.
    if (mDoor.WaitsForStoreInDoubt(*this))
    {
        mDoor.SettleStoreInDoubt();
        if (mDoor.WaitsForStoreInDoubt(*this))
            return false;
        if (DebtOfConnected() == mDebts.end())
            return true;
    }
    // The converter says who it is in the act that writes it its due: a box
    // swapped behind its adapter between two status reads is not the one.
    const auto act = mDoor.Ask();
    CConfigBlockIF* block = mDoor.ConfigBlock();
    if (!block || mDoor.AskGate(DebtOfConnected()->to) != CConverterGate::Verdict::kPass)
        return false;
    const auto debt = DebtOfConnected();
    if (debt == mDebts.end())
        return true;
    const QScopedValueRollback<bool> writing(mWriting, true);
    // Taken off before the write, which may owe it again (with another image).
    const Debt owed = std::move(*debt);
    mDebts.erase(debt);
    mDoor.mLastWriteRefused = false;
    if (mDoor.Release(owed.to, [&] { return mWrite(*block, owed.image); }))
        return !IsOwed();
    // The converter answered no: what it refused is given up, and said.
    // Anything else (silent, busy, not sent, an FPGA not there yet) keeps it
    // owed.
    if (mDoor.mLastWriteRefused)
        mDoor.ReportToUser(mWords.refused);
    else if (!IsOwed())
        mDebts.push_back(owed);
    return !IsOwed();
}

void COwedWrite::Forget()
{
    const auto debt = DebtOfConnected();
    if (debt != mDebts.end())
        mDebts.erase(debt);
}
