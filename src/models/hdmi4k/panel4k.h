#pragma once

#include <QComboBox>
#include <QLabel>
#include <QScopedValueRollback>
#include <QTextEdit>

#include <functional>
#include <utility>
#include <vector>

#include "app/modelpanel.h"
#include "models/common/audiooffsetpair.h"
#include "models/common/controltable.h"
#include "models/common/sdihdmidebugtext.h"
#include "models/common/sdihdmistatus.h"
#include "models/common/standardpanel.h"
#include "models/common/statusleds.h"
#include "models/hdmi4k/hdmi4kstatus.h"

class QDoubleSpinBox;
class QSlider;

// What the panels of the 4K HDMI-output family (PAV-4K, PAV-4K-P, TULVA) do
// alike with their block B: find it, write it a pause after a change (the
// config write), the Input and Output settings every one of them has, the
// audio offset, and the Debug page. A panel derives from Panel4k<its block> and
// keeps its own slots for what is its own.
template <class B> class Panel4k : public ModelPanel
{
public:
    // A factory reset or the converter gone: what waited for the pause is not
    // for the converter as it is now.
    void TerminateUi() override
    {
        if (mConfigWrite)
            mConfigWrite->Cancel();
    }

    // A preset replaces every setting: what waited for its pause was for the
    // settings it replaced, and written after the load it would say of its
    // own what the load said already.
    void PresetLoaded(CConfigBlockIF& block) override
    {
        TerminateUi();
        ModelPanel::PresetLoaded(block);
    }

protected:
    using ModelPanel::ModelPanel;

    // The connected converter's block when it is this model's, null otherwise.
    B* ConnectedBlock() const
    {
        B* block = this->template Block<B>();
        return block && IsConnected() ? block : nullptr;
    }

    // The block stored and the window refreshed a pause after the last
    // change (the audio offset, the HDR page). The converter keeps each
    // block written at once, so a change is one kept transaction: a step of
    // it not taken stops it, and what the converter kept of it goes back.
    // The panel makes it with NewKeptLiveChange, its store ending in
    // StoreConfig.
    LiveChange* mConfigWrite = nullptr;

    // (Re)starts the config write's pause; users: for a change of the
    // user's, not only the panel's own (a refresh that held the converter's
    // audio offset to the range).
    void StartConfigWrite(bool users = true)
    {
        mConfigWrite->StoreAfterPause(users ? 0u : unsigned(kOwnWrite));
    }

    // The config write's store: false when the converter did not take it.
    bool StoreConfig(unsigned own = 0)
    {
        B* block = ConnectedBlock();
        if (!block)
            return true;
        return this->Write(*block, kStored | kThenRefresh | own);
    }

    // A change the converter takes at once and keeps, stored again a pause
    // after the last change: change sets the block's members, the block is
    // written, the config write's pause starts. False when the converter
    // did not take it (the block and the controls show what it keeps).
    bool RunKept(const std::function<void(B&)>& change)
    {
        B* block = ConnectedBlock();
        if (!block)
            return false;
        return mConfigWrite->Run(
            *block, [block, &change] { change(*block); },
            [this, block](unsigned own) { return this->Write(*block, kStored | own); });
    }

    // The settings whose combo writes one field the same way on every model
    // of the family, each written at once.
    template <class Ui> void ConnectSharedSettings(const Ui& ui)
    {
        const auto activated = qOverload<int>(&QComboBox::activated);
        const auto storeIndex = [this](auto member)
        { return [this, member](int index) { this->StoreAndWrite(member, index); }; };
        WireControls(this, activated,
                     {
                         {ui.mInputVideoSourceComboBox, storeIndex(&B::mVideoSource)},
                         {ui.mInputColorSpaceComboBox, storeIndex(&B::mInputVideoColor)},
                         {ui.mInputBitDepthComboBox, storeIndex(&B::mInputVideoBitDepth)},
                         {ui.mInputVideoFormatComboBox, storeIndex(&B::mInputVideoFormat)},
                         {ui.mInput3gbModeComboBox,
                          [this](int index)
                          {
                              // Link mode 3 has no item: items 3 and 4 are modes 4 and 5.
                              this->StoreAndWrite(&B::mInputLinkMode,
                                                  index > 2 ? index + 1 : index);
                          }},
                         {ui.mInputMappingComboBox, storeIndex(&B::mInputMapping)},
                         {ui.mOutputColorSpaceComboBox, storeIndex(&B::mOutputVideoFormat)},
                         {ui.mOutputBitDepthComboBox, storeIndex(&B::mOutputVideoBitDepth)},
                         {ui.mOutputRGBRangeComboBox, storeIndex(&B::mOutputVideoRGBRange)},
                         {ui.mOutputProtocolComboBox, storeIndex(&B::mOutputVideoMode)},
                         {ui.mOutput2kCenterCutComboBox, storeIndex(&B::mOutputVideo2K)},
                         {ui.mOutputAudioChannelsComboBox, storeIndex(&B::mOutputAudioChannels)},
                     });
    }

    // Those settings shown from the block, as a refresh does.
    template <class Ui> static void ShowSharedSettings(const Ui& ui, const B& block)
    {
        ui.mInputVideoSourceComboBox->setCurrentIndex(block.mVideoSource);
        ui.mInputColorSpaceComboBox->setCurrentIndex(block.mInputVideoColor);
        ui.mInputBitDepthComboBox->setCurrentIndex(block.mInputVideoBitDepth);
        ui.mInputVideoFormatComboBox->setCurrentIndex(block.mInputVideoFormat);
        // The list skips link mode 3.
        ui.mInput3gbModeComboBox->setCurrentIndex(
            block.mInputLinkMode > 3 ? block.mInputLinkMode - 1 : block.mInputLinkMode);
        ui.mInputMappingComboBox->setCurrentIndex(block.mInputMapping);
        ui.mOutputColorSpaceComboBox->setCurrentIndex(block.mOutputVideoFormat);
        ui.mOutputBitDepthComboBox->setCurrentIndex(block.mOutputVideoBitDepth);
        ui.mOutputRGBRangeComboBox->setCurrentIndex(block.mOutputVideoRGBRange);
        ui.mOutputProtocolComboBox->setCurrentIndex(block.mOutputVideoMode);
        ui.mOutput2kCenterCutComboBox->setCurrentIndex(block.mOutputVideo2K);
        ui.mOutputAudioChannelsComboBox->setCurrentIndex(block.mOutputAudioChannels);
    }

    // Two fields the converter takes one after the other, the block stored
    // after each: a field that keeps its value is not written, so a pick
    // that changes one of them writes the block once and one that changes
    // neither writes nothing. The two are one change: the first not taken
    // stops it, and a second not taken puts back what the converter kept of
    // the first.
    template <class F1, class F2>
    void StoreInTurn(F1 B::*first, F1 firstValue, F2 B::*second, F2 secondValue)
    {
        B* block = ConnectedBlock();
        if (!block)
            return;
        std::vector<LiveChange::Step> steps;
        if (block->*first != firstValue)
            steps.push_back({[block, first, firstValue] { block->*first = firstValue; }, {}});
        if (block->*second != secondValue)
            steps.push_back({[block, second, secondValue] { block->*second = secondValue; }, {}});
        for (size_t i = 0; i < steps.size(); ++i)
        {
            const unsigned how = i + 1 == steps.size() ? kStored | kThenRefresh : kStored;
            steps[i].write = [this, block, how](unsigned own)
            { return this->Write(*block, how | own); };
        }
        if (!steps.empty())
            mConfigWrite->RunSteps(*block, steps);
    }

    // An item of the list of SDI and channel group ("SDI1 Ch 1-8", ...):
    // the converter takes the input first, then the channel group.
    void StoreSdiAudioSource(int index)
    {
        StoreInTurn(&B::mInputAudioSDISource, int32(GetAudioSDISrcSdiHdmi(index)),
                    &B::mInputAudioChannelSource, int32(GetAudioChannelSrcSdiHdmi(index)));
    }

    // The audio offset of the block's mOutputAudioDelay, written by the
    // config write a pause after the last move. The block keeps no FPGA
    // part: its live write sends nothing, the config write carries the
    // offset.
    AudioOffsetPair* NewAudioOffset(QSlider* slider, QDoubleSpinBox* spinBox, int minimum,
                                    int maximum)
    {
        auto* pair = new AudioOffsetPair(
            slider, spinBox,
            [this](int sixteenths)
            {
                B* block = ConnectedBlock();
                if (!block)
                    return false;
                mAudioOffsetChanged =
                    !mShowingAudioOffset || block->mOutputAudioDelay != sixteenths;
                block->mOutputAudioDelay = sixteenths;
                if (mAudioOffsetChanged)
                    this->Write(*block, mShowingAudioOffset ? kLive | kOwnWrite : kLive);
                return true;
            },
            [this]
            {
                if (mAudioOffsetChanged)
                    StartConfigWrite(!mShowingAudioOffset);
            },
            this);
        pair->SetRange(minimum, maximum);
        return pair;
    }

    // The refresh: the block's offset onto the pair's controls. The controls
    // move from what they showed (another converter's offset, a preset's)
    // without a write: the block holds the offset. Only an offset outside
    // the range, held to it, is written back after the pause, as the panel's
    // own write.
    void ShowAudioOffset(AudioOffsetPair& pair, int sixteenths)
    {
        const QScopedValueRollback<bool> showing(mShowingAudioOffset, true);
        pair.Show(sixteenths);
    }

    // The Debug page: the FPGA version from registers 1 and 2 and, with
    // withText, the report in the text view.
    void ShowDebugPage(QLabel* fpgaVersion, QTextEdit* text, bool withText,
                       const EdidStatusRegisters& where = EdidStatusRegisters())
    {
        CHdmi4kStatus status;
        status.ParseHdmi4kStatus(RegisterCache());
        fpgaVersion->setText(
            FpgaVersionText(uint8(status.mFpgaVersionMajor), uint8(status.mFpgaVersionMinor)));
        if (!withText)
            return;
        PrepareDebugTextEdit(text);
        text->setPlainText(SdiHdmiDebugReport(RegisterCache(), where));
    }

    // The four SDI inputs' LEDs, added once the form is built.
    StatusLeds mLeds;

private:
    bool mShowingAudioOffset = false;
    // The last store changed the block (a refresh's store of what the block
    // holds does not).
    bool mAudioOffsetChanged = false;
};
