/*
 * Carries changes made on the RukPlusUi form into the converter's settings block. The private
 * slots are thin: each passes a control's value to a base class helper, either with a pointer to
 * the block member it sets or through a helper made for that one setting. Members shared by the
 * SDI output models go through StoreSetting, those of the HDMI models through StoreHdmiSetting.
 */
#pragma once

#include <memory>

#include "models/rukplus/rukplusfamilypanel.h"

class Ui_RukPlusUi;

// The RUK-PLUS (module type 10), form RukPlusUi.
class RukPlusPanel : public RukPlusFamilyPanel
{
    Q_OBJECT

public:
    RukPlusPanel(MainWindow& window, QWidget* container);
    // Must be defined where Ui_RukPlusUi is complete, since the unique_ptr deletes the form there.
    ~RukPlusPanel() override;

    void InitUi() override;

    Ui_RukPlusUi& Ui() { return *mUi; }

    void UpdateDebugTabRukPlus() { UpdateDebugTab(); }

protected:
    CSdiOutExtenderBlock* ModelBlock() const override;

private slots:
    void RukPlusSelectmPtoPsF(int index)
    {
        StoreSetting(&CSdiOutExtenderBlock::mEnablePtoPsF, index);
    }
    void RukPlusSelectSmpteRange(int value)
    {
        StoreSetting(&CSdiOutExtenderBlock::mRgbRange, value);
    }
    void RukPlusSelect3GMode(int value) { StoreSetting(&CSdiOutExtenderBlock::m3GMode, value); }
    void RukPlusSelectFRC(int value) { StoreHdmiSetting(&CHdmiSdiExtenderBlock::mFrc, value); }
    void RukPlusSelectAudio(int index) { SelectAudio(index); }
    void RukPlusSelectAnalogMap(int index) { SelectAnalogMap(index); }
    void RukPlusHdmiAudioConversion(bool bChecked) { AudioConversion(bChecked); }
    void RukPlusSelectAudioChannelSelection(int value) { SelectAudioChannelSelection(value); }
    void RukPlusEDIDColorSpace(int value)
    {
        StoreHdmiSetting(&CHdmiSdiExtenderBlock::mEdidSampStr, value);
    }
    void RukPlusEDIDAudCh(int value)
    {
        StoreHdmiSetting(&CHdmiSdiExtenderBlock::mEdidMaxAudioChannel, value);
    }
    // Passes the item's index to a helper of its own instead of naming a member to store it in.
    void RukPlusEDIDFormat(int value) { SelectEdidFormat(value); }

private:
    std::unique_ptr<Ui_RukPlusUi> mUi;
};
