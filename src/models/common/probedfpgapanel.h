#pragma once

// A panel whose settings block lives in an FPGA that must answer its probe
// before the block is written (the 12G models; see CProbedFpgaBlock). The
// door's block forms here (Write, SetBlockAndUpdate) write such a block as
// the door's do, and say what became of a write the FPGA was not there for
// yet. A model that keeps such a change (KeepChangesForTheFpga) makes it a
// pending write like any other: the status line says that it waits, the
// members hold it (the controls keep showing it, a block read keeps it),
// every status tick that finds the FPGA silent lets it wait on, and the
// first one that finds the FPGA answering writes it right after the tick.
// The window's flush (a close, a Refresh, a switch, sleep, a job) writes it
// then and there if the FPGA takes it, and else says that it was not
// written. A model that does not keep it drops it, says so, and shows the
// converter's settings again.

#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>

#include <optional>

#include "app/modelpanel.h"
#include "models/common/probedfpgablock.h"
#include "models/common/widgetmailboxcontrols.h"
#include "models/common/windowtr.h"

class CCommProtocol;

template <class Base> class ProbedFpgaPanel : public Base
{
public:
    // A change waits this long without a status tick (one comes a second)
    // before it is written or given up.
    static constexpr int kFpgaWaitMs = 3000;

    static QString ChangeWaitsText()
    {
        return WindowTr("The change waits for the converter's FPGA to answer");
    }
    static QString ChangeNotWrittenText()
    {
        return WindowTr("The change was not written: the converter's FPGA does not answer");
    }
    static QString ChangeWrittenText()
    {
        return WindowTr("The converter's FPGA answered: the change was written");
    }

    // A preset loaded while the FPGA is silent waits or is dropped as a
    // control's change is.
    void PresetLoaded(CConfigBlockIF& block) override
    {
        if (auto* probed = dynamic_cast<CProbedFpgaBlock*>(&block))
            Write(*probed);
        else
            Base::PresetLoaded(block);
    }

    // The converter was let go or its factory settings were written: a
    // change that waits for the FPGA is not for it.
    void TerminateUi() override
    {
        if (mWaitingChange)
            mWaitingChange->Cancel();
        Base::TerminateUi();
    }

protected:
    using Base::Base;

    // The connected block while the panel may write to it (a converter, the
    // model's block, no job or update on the link); null otherwise.
    virtual CProbedFpgaBlock* FpgaBlock() const = 0;

    // Once, from InitUi: a change the FPGA is not there for waits for it
    // (without this call it is dropped).
    void KeepChangesForTheFpga()
    {
        mWaitingChange =
            this->NewPendingWrite(kFpgaWaitMs, [this] { return WriteWaitingChange(); });
    }

    // The door's Write for the model's block (see above). True when the
    // converter took it; a change kept for the FPGA is not taken yet.
    bool Write(CProbedFpgaBlock& block,
               unsigned how = ModelPanel::kStored | ModelPanel::kThenRefresh)
    {
        if (!block.FpgaSilent())
            return Base::Write(block, how);
        // The write probes the FPGA first; what the refresh after it shows
        // depends on what the write came to.
        const bool refresh = how & ModelPanel::kThenRefresh;
        const bool taken = Base::Write(block, how & ~unsigned(ModelPanel::kThenRefresh));
        if (taken || !HeldForTheFpga(block))
        {
            if (refresh)
                this->RequestRefresh();
            return taken;
        }
        const bool users = !(how & ModelPanel::kOwnWrite);
        if (mWaitingChange && !mWritingWaitingChange)
        {
            block.SetWaitingChange([timer = QPointer<const QTimer>(mWaitingChange->Timer())]
                                   { return timer && timer->isActive(); });
            if (users)
            {
                mWaitingChange->Start(kFpgaWaitMs);
                this->PostAppStatusMessage(ChangeWaitsText());
            }
            else
                mWaitingChange->StartOwn(kFpgaWaitMs);
            return false;
        }
        if (users)
            this->PostAppStatusMessage(ChangeNotWrittenText());
        // Dropped: the controls show the converter's settings again. (A
        // change given up at the window's flush waits for no refresh.)
        if (refresh && !mWritingWaitingChange)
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
    // whether the FPGA's status may be read. A change waiting for the FPGA
    // goes right after this tick once the FPGA answers, and waits on while
    // it is silent.
    bool FpgaStatusReadable(CProbedFpgaBlock& block, const CCommProtocol& protocol)
    {
        const bool readable = block.IsStatusReadable(protocol);
        if (mWaitingChange && mWaitingChange->IsPending())
            mWaitingChange->StartOwn(block.FpgaSilent() ? kFpgaWaitMs : 0);
        return readable;
    }

    // Writes the block with a change that waited for the FPGA (own: the
    // pending write's kOwnWrite or 0); a model that writes its block its own
    // way overrides it. True when the converter took it, or nothing is
    // there to write to.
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

    bool WriteWaitingChange()
    {
        const unsigned own = mWaitingChange->Own();
        const QScopedValueRollback<bool> writing(mWritingWaitingChange, true);
        const bool taken = WriteKeptChange(own);
        if (taken && own == 0 && FpgaBlock())
            this->PostAppStatusMessage(ChangeWrittenText());
        return taken;
    }

    ModelPanel::PendingWrite* mWaitingChange = nullptr;
    // The waiting change is being written: the FPGA still silent, it is
    // given up rather than kept again.
    bool mWritingWaitingChange = false;
};
