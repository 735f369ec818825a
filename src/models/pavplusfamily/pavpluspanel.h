/*
 * Adds to the family panel what belongs to PAV-PLUS: its form, its block type and the slots under
 * its own names. A slot either stores the list index in one block field and writes it, or passes
 * the index to a family method where it must be converted, split or put in a derived block's
 * field.
 */
#pragma once

#include <memory>

#include "models/pavplusfamily/pavplusfamilypanel.h"

class Ui_PavPlusUi;

// The PAV-PLUS panel (module types 11 and 42), form PavPlusUi.
class PavPlusPanel : public PavPlusFamilyPanel
{
    Q_OBJECT

public:
    PavPlusPanel(MainWindow& window, QWidget* container);
    ~PavPlusPanel() override;

    void InitUi() override;

    // Valid from construction on, but the reference must not outlive the panel, which owns the
    // form object.
    Ui_PavPlusUi& Ui() { return *mUi; }

    // The status pass comes here with false, the Debug page's button with true.
    void UpdateDebugTabPavPlus(bool text) { UpdateDebugTab(text); }

protected:
    CSdiExtenderBlock* ModelBlock() const override;

private slots:
    void PavPlusSelectVideoInFormat(int index)
    {
        StoreAndWrite(&CSdiExtenderBlock::_inputVideoFormat, index);
    }
    void PavPlusSelectVideoInBitDepth(int index)
    {
        StoreAndWrite(&CSdiExtenderBlock::_inputVideoBitDepth, index);
    }
    void PavPlusSelectVideoInRGBRange(int index)
    {
        StoreAndWrite(&CSdiExtenderBlock::_inputVideoRGBRange, index);
    }
    // The index is stored as it is, so the items must follow the field's values: item 2 stores 2,
    // which is 444 RGB.
    void PavPlusSelectVideoInColor(int index)
    {
        StoreAndWrite(&CSdiExtenderBlock::_inputVideoColor, index);
    }
    // Not stored directly, because items 2 and 3 stand for link modes 4 and 5.
    void PavPlusSelectVideoInColor3GMode(int index) { SelectVideoInColor3GMode(index); }
    void PavPlusSelectOutputFormat(int index)
    {
        StoreAndWrite(&CSdiExtenderBlock::_outputVideoFormat, index);
    }
    void PavPlusSelectOutputBitDepth(int index)
    {
        StoreAndWrite(&CSdiExtenderBlock::_outputVideoBitDepth, index);
    }
    // The output range has Auto at 0, so full is 2 here but 1 in the input range.
    void PavPlusSelectOutputColorRange(int index)
    {
        StoreAndWrite(&CSdiExtenderBlock::_outputVideoRGBRange, index);
    }
    void PavPlusSelectOutputHDMIDVI(int index)
    {
        StoreAndWrite(&CSdiExtenderBlock::_outputVideoMode, index);
    }
    void PavPlusSelectOutputCenterCut(int index)
    {
        StoreAndWrite(&CSdiExtenderBlock::_outputVideo2K, index);
    }
    void PavPlusSelectOutputDitherMode(int index) { SelectOutputDitherMode(index); }
    void PavPlusSelectInputAudioSource(int index) { SelectInputAudioSource(index); }
    void PavPlusSelectOutputAudioChannels(int index)
    {
        StoreAndWrite(&CSdiExtenderBlock::_outputAudioChannels, index);
    }
    void PavPlusSelectAnalogAudioSelect(int index) { SelectAnalogAudioSelect(index); }
    void PavPlusUpdateConfig() { UpdateConfig(); }
    void PavPlusDebugUpdatePushButtonChanged() { UpdateDebugTabPavPlus(true); }

private:
    // Owns the object that holds the widget pointers; the widgets themselves are built inside the
    // container.
    std::unique_ptr<Ui_PavPlusUi> mUi;
};
