#pragma once

// A panel whose settings block lives in an FPGA that must answer its probe
// before the block is written (the 12G models; see CProbedFpgaBlock). The
// door's block forms here (Write, SetBlockAndUpdate) write such a block as
// the door's do, and say what became of a write the FPGA was not there for
// yet. A model that keeps such a change (KeepChangesForTheFpga) owes it to
// the converter (an OwedWrite): the status line says that it waits, the
// members hold it (the controls keep showing it, a block read keeps it),
// and the first status tick that finds the FPGA answering has it written
// right after the tick, once the converter has said it is the same one.
// The window tries it again at its flush and after a silence, and says it
// was not written when it lets the converter go with it still owed (at a
// close, before it). A preset or the factory settings wait as a control's
// change does. A model that does not keep it, or a converter that cannot
// be told from another (its serial number unset), drops it, says so, and
// shows the converter's settings again.

#include <QMetaObject>
#include <QScopedValueRollback>

#include <optional>
#include <vector>

#include "app/modelpanel.h"
#include "models/common/probedfpgablock.h"
#include "models/common/widgetmailboxcontrols.h"
#include "models/common/windowtr.h"

class CCommProtocol;

template <class Base> class ProbedFpgaPanel : public Base
{
public:
    static QString ChangeWaitsText()
    {
        return WindowTr("The change waits for the converter's FPGA to answer");
    }
    // A model that does not keep the change says this of it.
    static QString ChangeNotWrittenText()
    {
        return WindowTr("The change was not written: the converter's FPGA does not answer");
    }
    // A model that keeps it says this where the converter cannot be told
    // from another (it could be written into one that only looks like it):
    // short enough for the status line, whole.
    static QString ChangeNotHeldText()
    {
        return WindowTr("Not written: the FPGA is silent, and the converter has no serial number");
    }
    // Why whole new settings (a preset, the factory settings) are not
    // written (yet), after "Settings of preset.ini not written: ".
    static QString FpgaSilentText() { return WindowTr("the converter's FPGA does not answer"); }
    static QString FpgaAwaitedText()
    {
        return WindowTr("they wait for the converter's FPGA to answer");
    }
    static QString ChangeWrittenText()
    {
        return WindowTr("The converter's FPGA answered: the change was written");
    }
    // The same of whole new settings ("Settings of preset.ini", "Factory
    // settings") that waited.
    static QString SettingsWrittenText(const QString& settings)
    {
        return WindowTr("The converter's FPGA answered: %1 written").arg(settings);
    }
    // What the held change is, where the window names a write owed to the
    // converter: the user's change in words, when it is known.
    static QString HeldChangeText(const QString& change = QString())
    {
        return change.isEmpty()
                   ? WindowTr("a change waiting for the converter's FPGA is not written yet")
                   : WindowTr("%1 is not written yet").arg(change);
    }
    // The same of whole new settings ("Settings of preset.ini").
    static QString HeldSettingsText(const QString& settings)
    {
        return WindowTr("%1 are not written yet").arg(settings);
    }

    // A preset loaded, or the factory settings, while the FPGA is silent
    // wait or are dropped as a control's change is.
    void PresetLoaded(CConfigBlockIF& block) override
    {
        if (auto* probed = dynamic_cast<CProbedFpgaBlock*>(&block))
            Write(*probed);
        else
            Base::PresetLoaded(block);
    }
    void FactorySettingsLoaded(CConfigBlockIF& block) override
    {
        if (auto* probed = dynamic_cast<CProbedFpgaBlock*>(&block))
            Write(*probed, ModelPanel::kStored);
        else
            Base::FactorySettingsLoaded(block);
    }

protected:
    using Base::Base;

    // The connected block while the panel may write to it (a converter, the
    // model's block, no job or update on the link); null otherwise.
    virtual CProbedFpgaBlock* FpgaBlock() const = 0;

    // Once, from InitUi: a change the FPGA is not there for waits for it
    // (without this call it is dropped). The window's flush tries it after
    // every pending write and after the owed writes made before it: one of
    // them that finds the FPGA silent is held in it, and said with it.
    void KeepChangesForTheFpga()
    {
        mHeldChange = this->NewOwedImageWrite(
            {HeldChangeText(),
             WindowTr("The converter did not take the change that waited for its FPGA"),
             WindowTr("it keeps its settings from before the change")},
            &ProbedFpgaPanel::WriteHeldChange, ModelPanel::OwedWrite::Kind::kCarriesChange);
    }
    // Whether a change waits for the FPGA.
    bool HoldsChangeForTheFpga() const { return mHeldChange && mHeldChange->IsOwed(); }

    // The door's Write for the model's block (see above). True when the
    // converter took it; a change kept for the FPGA is not taken yet. What
    // it came to counts in the door's OutcomeOfWrites: held, or not done
    // for the FPGA, where the probe alone was answered.
    bool Write(CProbedFpgaBlock& block,
               unsigned how = ModelPanel::kStored | ModelPanel::kThenRefresh)
    {
        if (!block.FpgaSilent())
            return Base::Write(block, how);
        // The write probes the FPGA first; what the refresh after it shows
        // depends on what the write came to.
        const bool refresh = how & ModelPanel::kThenRefresh;
        bool taken = false;
        const typename Base::WritesOutcome came = this->OutcomeOfWrites(
            [&] { taken = Base::Write(block, how & ~unsigned(ModelPanel::kThenRefresh)); });
        if (taken || !HeldForTheFpga(block))
        {
            this->NoteWriteCame(came.came, came.why);
            if (refresh)
                this->RequestRefresh();
            return taken;
        }
        const bool users = !(how & ModelPanel::kOwnWrite);
        if (mHeldChange && this->ConverterCanBeOwed())
        {
            // The held change's own write leaves it owed, as it was.
            if (!mWritingHeldChange)
                HoldForTheFpga(block, users);
            this->NoteWriteCame(Base::WriteCame::kHeld, FpgaAwaitedText());
            return false;
        }
        if (users)
            this->PostAppStatusMessage(mHeldChange ? ChangeNotHeldText() : ChangeNotWrittenText());
        // A model that keeps its changes may read nothing of its block while
        // the FPGA is silent: what the converter keeps is read here, so that
        // the controls do not go on showing what it will not get.
        if (const CCmdEngine* engine = this->Engine(); mHeldChange && engine)
            block.ReadKeptSettings(engine->mProtocol);
        this->NoteWriteCame(Base::WriteCame::kNotDone, FpgaSilentText());
        // Dropped: the controls show the converter's settings again.
        if (refresh)
            this->RequestRefresh();
        return false;
    }
    // The end of a control's slot: the block written, and the refresh.
    void SetBlockAndUpdate(CProbedFpgaBlock& block)
    {
        Write(block, ModelPanel::kStored | ModelPanel::kThenRefresh);
    }
    // A control's slot: value into the member of the block the panel may
    // write now, which is then written.
    template <class B, class Field, class Value> void StoreAndWrite(Field B::*member, Value value)
    {
        if (auto* block = dynamic_cast<B*>(FpgaBlock()))
        {
            block->*member = static_cast<Field>(value);
            SetBlockAndUpdate(*block);
        }
    }

    // For the status loader, in place of the block's IsStatusReadable:
    // whether the FPGA's status may be read. The first tick that finds the
    // FPGA answering has a change held for it written right after the tick;
    // a tick that finds it silent does nothing more.
    bool FpgaStatusReadable(CProbedFpgaBlock& block, const CCommProtocol& protocol)
    {
        const bool readable = block.IsStatusReadable(protocol);
        if (readable && HoldsChangeForTheFpga())
            QMetaObject::invokeMethod(
                this, [this] { mHeldChange->TryNow(); }, Qt::QueuedConnection);
        return readable;
    }

    // Writes the block with a change that waited for the FPGA (own:
    // kOwnWrite, or 0 when a change of the user's waited); a model that
    // writes its block its own way overrides it. True when the converter
    // took it, or nothing is there to write to.
    virtual bool WriteKeptChange(unsigned own)
    {
        CProbedFpgaBlock* block = FpgaBlock();
        return !block || Write(*block, ModelPanel::kStored | ModelPanel::kThenRefresh | own);
    }

    // The Debug page's widget mailbox controls, over the FPGA's mailbox
    // while the panel may use it: a converter that answers, the model's
    // block, no job or update on the link.
    CWidgetMailboxControls* NewMailboxControls(const CWidgetMailboxControls::Widgets& widgets)
    {
        return new CWidgetMailboxControls(
            widgets,
            [this]() -> std::optional<CWidgetMailbox>
            {
                CProbedFpgaBlock* block = FpgaBlock();
                const CCmdEngine* engine = this->Engine();
                if (!block || !engine || this->ConverterNotAnswering() || this->IsJobRunning() ||
                    this->IsUpdateInProgress())
                    return std::nullopt;
                return CWidgetMailbox(*engine, block->mFPGAID, this->RegisterWriter());
            },
            [this](const QString& text) { this->PostAppStatusMessage(text); }, this);
    }

private:
    // Nothing went out because the FPGA did not answer the write's probe,
    // though the converter answered it.
    bool HeldForTheFpga(const CProbedFpgaBlock& block) const
    {
        return block.FpgaSilent() && this->IsConnected() && !this->ConverterNotAnswering() &&
               !this->IsJobRunning() && !this->IsUpdateInProgress();
    }

    // From now on the change in the block's members waits for the FPGA;
    // a block read keeps it while it is owed or being written.
    void HoldForTheFpga(CProbedFpgaBlock& block, bool users)
    {
        mHeldUsers = users || (mHeldUsers && mHeldChange->IsOwed());
        // Whole new settings (a preset, the factory settings) are named as
        // such while they wait and once written.
        const QString settings = this->SettingsInWords();
        if (users)
            mHeldSettings = settings;
        KeepWaitingChangeIn(block);
        mHeldChange->Owe(block.SettingsImage(), !users ? QString()
                                                : settings.isEmpty()
                                                    ? HeldChangeText(this->UsersChangeInWords())
                                                    : HeldSettingsText(settings));
        if (users)
            this->PostAppStatusMessage(ChangeWaitsText());
    }

    // A block read keeps the members while the change waits in them.
    void KeepWaitingChangeIn(CProbedFpgaBlock& block)
    {
        block.SetWaitingChange([this] { return mHeldChange->IsOwed() || mWritingHeldChange; });
    }

    // held: the block with the change, as it was held; the block of a
    // connection made since (the converter let go and connected again),
    // handed in, holds only what the converter keeps.
    bool WriteHeldChange(CConfigBlockIF& connected, const std::vector<uint8>& held)
    {
        const unsigned own = mHeldUsers ? 0u : unsigned(ModelPanel::kOwnWrite);
        const QScopedValueRollback<bool> writing(mWritingHeldChange, true);
        if (auto* block = dynamic_cast<CProbedFpgaBlock*>(&connected); block && !held.empty())
        {
            block->RestoreSettings(held);
            KeepWaitingChangeIn(*block);
        }
        const bool taken = WriteKeptChange(own);
        if (taken && own == 0 && FpgaBlock())
            this->PostAppStatusMessage(
                mHeldSettings.isEmpty() ? ChangeWrittenText() : SettingsWrittenText(mHeldSettings));
        return taken;
    }

    ModelPanel::OwedWrite* mHeldChange = nullptr;
    // A change of the user's is in the held change.
    bool mHeldUsers = false;
    // The held change is whole new settings, so named; empty for a
    // control's change.
    QString mHeldSettings;
    // The held change is being written: a write that finds the FPGA still
    // silent leaves it owed, and a block read keeps it.
    bool mWritingHeldChange = false;
};
