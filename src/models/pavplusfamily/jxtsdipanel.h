/*
 * Declares a panel whose slots pass a control's index on to the family base class, which stores it
 * in the settings block. Many slots differ only in the CSdiExtenderBlock member they name, and the
 * rest forward to a family method. The index is handed on unconverted, so the item order in the
 * form must match the setting's values.
 */
#pragma once

#include <memory>

#include "models/pavplusfamily/pavplusfamilypanel.h"

// A forward declaration is enough for the pointer and the reference below; the constructor and
// destructor need the full type and so live in the source file.
class Ui_JxTSdiUi;

// The JX-T-SDI panel (module type 21), form JxTSdiUi: SDI in, HDBaseT out,
// without the HDMI/DVI and analog-audio selects of its PAV-PLUS twin.
class JxTSdiPanel : public PavPlusFamilyPanel
{
    Q_OBJECT

public:
    JxTSdiPanel(MainWindow& window, QWidget* container);
    ~JxTSdiPanel() override;

    void InitUi() override;

    // The panel keeps ownership, so the reference is good only as long as the panel lives.
    Ui_JxTSdiUi& Ui() { return *mUi; }

    void UpdateDebugTabJxTSdi(bool text) { UpdateDebugTab(text); }

protected:
    CSdiExtenderBlock* ModelBlock() const override;

private slots:
    void JxTSdiSelectVideoInFormat(int index)
    {
        StoreAndWrite(&CSdiExtenderBlock::_inputVideoFormat, index);
    }
    void JxTSdiSelectVideoInBitDepth(int index)
    {
        StoreAndWrite(&CSdiExtenderBlock::_inputVideoBitDepth, index);
    }
    void JxTSdiSelectVideoInRGBRange(int index)
    {
        StoreAndWrite(&CSdiExtenderBlock::_inputVideoRGBRange, index);
    }
    void JxTSdiSelectVideoInColor(int index)
    {
        StoreAndWrite(&CSdiExtenderBlock::_inputVideoColor, index);
    }
    // Not a plain store: the 3G-B mode setting allows 0, 1, 4 and 5, so a running index does not
    // fit it directly.
    void JxTSdiSelectVideoInColor3GMode(int index) { SelectVideoInColor3GMode(index); }
    // Despite the name, this setting is the output colour space, with values 0 to 3.
    void JxTSdiSelectOutputFormat(int index)
    {
        StoreAndWrite(&CSdiExtenderBlock::_outputVideoFormat, index);
    }
    void JxTSdiSelectOutputBitDepth(int index)
    {
        StoreAndWrite(&CSdiExtenderBlock::_outputVideoBitDepth, index);
    }
    void JxTSdiSelectOutputColorRange(int index)
    {
        StoreAndWrite(&CSdiExtenderBlock::_outputVideoRGBRange, index);
    }
    void JxTSdiSelectOutputCenterCut(int index)
    {
        StoreAndWrite(&CSdiExtenderBlock::_outputVideo2K, index);
    }
    void JxTSdiSelectOutputDitherMode(int index) { SelectOutputDitherMode(index); }
    void JxTSdiSelectInputAudioSource(int index) { SelectInputAudioSource(index); }
    void JxTSdiSelectOutputAudioChannels(int index)
    {
        StoreAndWrite(&CSdiExtenderBlock::_outputAudioChannels, index);
    }
    void JxTSdiUpdateConfig() { UpdateConfig(); }
    void JxTSdiDebugUpdatePushButtonChanged() { UpdateDebugTabJxTSdi(true); }

private:
    std::unique_ptr<Ui_JxTSdiUi> mUi;
};
