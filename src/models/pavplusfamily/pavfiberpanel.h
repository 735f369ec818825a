/*
 * Declares the panel that turns control changes on the PAV-FIBR form into changes of the block's
 * settings. A slot either names the setting and lets StoreAndWrite handle the index, or forwards
 * to a family method where more than a plain store is involved. The slots are private, yet InitUi
 * can take their addresses because it is a member itself.
 */
#pragma once

#include <memory>

#include "models/pavplusfamily/pavplusfamilypanel.h"

class Ui_PavFiberUi;

// The PAV-FIBR panel (module types 25 and 43): the PAV-PLUS panel on the fibre twin's form, form
// PavFiberUi.
class PavFiberPanel : public PavPlusFamilyPanel
{
    Q_OBJECT

public:
    PavFiberPanel(MainWindow& window, QWidget* container);
    ~PavFiberPanel() override;

    void InitUi() override;

    // Gives access to the form without giving it away; the panel still deletes it.
    Ui_PavFiberUi& Ui() { return *mUi; }

    void UpdateDebugTabPavFiber(bool text) { UpdateDebugTab(text); }

protected:
    CSdiExtenderBlock* ModelBlock() const override;

private slots:
    void PavFiberSelectVideoInFormat(int index)
    {
        StoreAndWrite(&CSdiExtenderBlock::_inputVideoFormat, index);
    }
    void PavFiberSelectVideoInBitDepth(int index)
    {
        StoreAndWrite(&CSdiExtenderBlock::_inputVideoBitDepth, index);
    }
    void PavFiberSelectVideoInRGBRange(int index)
    {
        StoreAndWrite(&CSdiExtenderBlock::_inputVideoRGBRange, index);
    }
    void PavFiberSelectVideoInColor(int index)
    {
        StoreAndWrite(&CSdiExtenderBlock::_inputVideoColor, index);
    }
    void PavFiberSelectVideoInColor3GMode(int index) { SelectVideoInColor3GMode(index); }
    void PavFiberSelectOutputFormat(int index)
    {
        StoreAndWrite(&CSdiExtenderBlock::_outputVideoFormat, index);
    }
    void PavFiberSelectOutputBitDepth(int index)
    {
        StoreAndWrite(&CSdiExtenderBlock::_outputVideoBitDepth, index);
    }
    void PavFiberSelectOutputColorRange(int index)
    {
        StoreAndWrite(&CSdiExtenderBlock::_outputVideoRGBRange, index);
    }
    // The index goes straight into _outputVideoMode, which allows 0 to 2, so the control may offer
    // three items at most.
    void PavFiberSelectOutputHDMIDVI(int index)
    {
        StoreAndWrite(&CSdiExtenderBlock::_outputVideoMode, index);
    }
    // The centre cut is the 2K crop setting, again limited to 0 to 2.
    void PavFiberSelectOutputCenterCut(int index)
    {
        StoreAndWrite(&CSdiExtenderBlock::_outputVideo2K, index);
    }
    void PavFiberSelectOutputDitherMode(int index) { SelectOutputDitherMode(index); }
    void PavFiberSelectInputAudioSource(int index) { SelectInputAudioSource(index); }
    void PavFiberSelectOutputAudioChannels(int index)
    {
        StoreAndWrite(&CSdiExtenderBlock::_outputAudioChannels, index);
    }
    // Forwarded because the analog select is a setting of the HDMI blocks, not one that each
    // CSdiExtenderBlock model offers.
    void PavFiberSelectAnalogAudioSelect(int index) { SelectAnalogAudioSelect(index); }
    void PavFiberUpdateConfig() { UpdateConfig(); }
    // Passes true, while other callers of UpdateDebugTabPavFiber can choose the value.
    void PavFiberDebugUpdatePushButtonChanged() { UpdateDebugTabPavFiber(true); }

private:
    std::unique_ptr<Ui_PavFiberUi> mUi;
};
