/*
 * Carries changes made on the RukFiberUi form into the converter's settings block. Each private
 * slot takes a control's new value and hands it to a helper of the base class. The video slots
 * name the block member to set, while the audio and EDID format slots leave that choice to the
 * base. The slots keep no state here; the class itself owns only the form.
 */
#pragma once

#include <memory>

#include "models/rukplus/rukplusfamilypanel.h"

class Ui_RukFiberUi;

// The RUK-FIBR (module type 26), form RukFiberUi: the RUK-PLUS panel with the
// fibre converter's own status display.
class RukFiberPanel : public RukPlusFamilyPanel
{
    Q_OBJECT

public:
    RukFiberPanel(MainWindow& window, QWidget* container);
    // Declared here and not defaulted: Ui_RukFiberUi is incomplete in this header, and the
    // unique_ptr needs the complete type to delete it.
    ~RukFiberPanel() override;

    void InitUi() override;

    Ui_RukFiberUi& Ui() { return *mUi; }

    void UpdateDebugTabRukFiber() { UpdateDebugTab(); }

protected:
    CSdiOutExtenderBlock* ModelBlock() const override;

private slots:
    void RukFiberSelectmPtoPsF(int index)
    {
        StoreSetting(&CSdiOutExtenderBlock::mEnablePtoPsF, index);
    }
    void RukFiberSelectSmpteRange(int value)
    {
        StoreSetting(&CSdiOutExtenderBlock::mRgbRange, value);
    }
    void RukFiberSelect3GMode(int value) { StoreSetting(&CSdiOutExtenderBlock::m3GMode, value); }
    // mFrc is a member of the HDMI block class, not of the shared SDI output class, hence the
    // separate helper.
    void RukFiberSelectFRC(int value) { StoreHdmiSetting(&CHdmiSdiExtenderBlock::mFrc, value); }
    void RukFiberSelectAudio(int index) { SelectAudio(index); }
    void RukFiberSelectAnalogMap(int index) { SelectAnalogMap(index); }
    void RukFiberHdmiAudioConversion(bool bChecked) { AudioConversion(bChecked); }
    void RukFiberSelectAudioChannelSelection(int value) { SelectAudioChannelSelection(value); }
    void RukFiberEDIDColorSpace(int value)
    {
        StoreHdmiSetting(&CHdmiSdiExtenderBlock::mEdidSampStr, value);
    }
    void RukFiberEDIDAudCh(int value)
    {
        StoreHdmiSetting(&CHdmiSdiExtenderBlock::mEdidMaxAudioChannel, value);
    }
    void RukFiberEDIDFormat(int value) { SelectEdidFormat(value); }

private:
    std::unique_ptr<Ui_RukFiberUi> mUi;
};
