#pragma once

#include <QString>

#include <functional>
#include <vector>

#include "app/convertergate.h"
#include "app/converterid.h"
#include "base/vyrtypes.h"

class CConfigBlockIF;
class CPanelDoor;

// A write the program owes a converter: registers to put back to what it
// keeps, settings a tool replaced, a change held for its FPGA, a LUT slot to
// erase. It is owed to the converter it was made for, known by its serial
// number and module type, never to the port or the panel: it lives across
// any silence, a Refresh, a switch and the converter leaving the link, for
// the program's life, and another converter answering on the same port is
// never written it. It is tried when the panel says the moment has come
// (TryNow), each time its converter answers again or is connected again and
// has been read whole, and at the window's flush before a close, a Refresh,
// a switch or a job, until the converter takes it. Before it goes it passes
// the door's gate (CConverterGate): the converter is asked its serial
// number and module type in the same act, another one answering is
// connected as a new converter, and an answer that is not whole writes
// nothing. A converter whose serial number is unset cannot be told from
// another of its kind: it is written what it is owed only while no
// converter was lost since the debt was made (the put-back or restore the
// act that owed it tries at once); after that it is said, never written.
// One the converter refuses is given up (the write says so, as every write
// does). One still owed when the window lets its converter go is said on
// the status line, and at a close, by what it is and whose.
class COwedWrite
{
public:
    // What the write does, as whole new settings (a preset, the factory
    // settings) see it: it puts settings back (and is given up: they are not
    // the converter's any more), it carries a change the user made (and
    // stays owed: a preset held for the FPGA is such a change), or it is no
    // setting at all (a LUT slot's erase).
    enum class Kind
    {
        kPutsBack,
        kCarriesChange,
        kOther,
    };
    // What is said of it: what is owed, as the status line and the close
    // say it when the change is not named ("the settings the storage check
    // replaced are not back yet"); what the line says when the converter
    // refuses it ("The converter did not take back the settings the storage
    // check replaced"); and what the converter is left with when it is never
    // written, as the quit question says it ("it keeps the storage check's
    // test pattern in place of its settings").
    struct Words
    {
        QString what;
        QString refused;
        QString leaves;
    };
    // The write itself, handed the block of the converter connected now (a
    // debt outlives the blocks of the connections it waits through: it keeps
    // none) and the image it was owed with.
    using Write = std::function<bool(CConfigBlockIF& block, const std::vector<uint8>& image)>;

    COwedWrite(const COwedWrite&) = delete;
    COwedWrite& operator=(const COwedWrite&) = delete;

    // From now on the write is owed (again) to the converter connected now;
    // image: the settings it writes, for a write that carries its own
    // (handed to the write when it is tried); said: what is owed in the
    // user's words ("System Genlock SDI In is not written yet"), What() when
    // empty.
    void Owe(std::vector<uint8> image = {}, const QString& said = QString());
    // The same, owed to the converter a panel named earlier (the one a job
    // was started on, which may have left the link since).
    void OweTo(const CNamedConverter& to, std::vector<uint8> image = {},
               const QString& said = QString());
    // Whether it is owed to the converter connected now. Asked on every
    // status tick of some models: nothing owed costs no call.
    bool IsOwed() const { return !mDebts.empty() && DebtOfConnected() != mDebts.end(); }
    // Writes it now if it is owed to the converter connected now and that
    // converter says it is the one; true when nothing is owed to that
    // converter afterwards.
    bool TryNow();
    // No longer owed to the converter connected now: what it would write no
    // longer applies.
    void Forget();
    // What is owed, as the status line and the close say it when the change
    // is not named ("the settings the storage check replaced are not back
    // yet").
    const QString& What() const { return mWords.what; }
    // What the converter is left with when it is never written.
    const QString& Leaves() const { return mWords.leaves; }
    Kind GetKind() const { return mKind; }

private:
    friend class CPanelDoor;
    COwedWrite(CPanelDoor& door, Words words, Kind kind, Write write);

    // What is owed to one converter.
    struct Debt
    {
        CWriteMadeFor to;
        QString name; // as the window named the converter when it was owed
        std::vector<uint8> image;
        QString said; // what is owed in the user's words, if they are known
    };
    const QString& SaidOf(const Debt& debt) const
    {
        return debt.said.isEmpty() ? mWords.what : debt.said;
    }
    // The debt of the converter connected now, if any.
    std::vector<Debt>::iterator DebtOfConnected();
    std::vector<Debt>::const_iterator DebtOfConnected() const;

    CPanelDoor& mDoor;
    Words mWords;
    Kind mKind;
    Write mWrite;
    std::vector<Debt> mDebts;
    bool mWriting = false;
};
