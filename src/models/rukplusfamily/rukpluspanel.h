/*
 * Gives each RUK-PLUS control a slot that forwards to the family panel. Settings stored just as
 * chosen go straight to StoreAndWrite, while those with a shared body, such as the audio input and
 * the EDID format, go to the matching family method. InitUi lists these slots in the table that
 * wires the form.
 */
#pragma once

#include <memory>

#include "models/rukplusfamily/rukplusfamilypanel.h"

class Ui_RukPlusUi;

// The RUK-PLUS (module type 10), form RukPlusUi.
class RukPlusPanel : public RukPlusFamilyPanel
{
    Q_OBJECT

public:
    RukPlusPanel(MainWindow& window, QWidget* container);
    ~RukPlusPanel() override;

    void InitUi() override;

    Ui_RukPlusUi& Ui() { return *mUi; }

    void UpdateDebugTabRukPlus() { UpdateDebugTab(); }

protected:
    CSdiOutExtenderBlock* ModelBlock() const override;

private slots:
    void RukPlusSelectmPtoPsF(int index)
    {
        // The combo index is the value passed on, and the status decoder reads a nonzero one as
        // PsF, so the first item has to mean off.
        StoreAndWrite(&CSdiOutExtenderBlock::mEnablePtoPsF, index);
    }
    void RukPlusSelectSmpteRange(int value)
    {
        StoreAndWrite(&CSdiOutExtenderBlock::mRgbRange, value);
    }
    void RukPlusSelect3GMode(int value) { StoreAndWrite(&CSdiOutExtenderBlock::m3GMode, value); }
    void RukPlusSelectFRC(int value) { StoreAndWrite(&CHdmiSdiExtenderBlock::mFrc, value); }
    void RukPlusSelectAudio(int index) { SelectAudio(index); }
    void RukPlusSelectAnalogMap(int index) { SelectAnalogMap(index); }
    void RukPlusHdmiAudioConversion(bool bChecked) { AudioConversion(bChecked); }
    void RukPlusSelectAudioChannelSelection(int value) { SelectAudioChannelSelection(value); }
    void RukPlusEDIDColorSpace(int value)
    {
        StoreAndWrite(&CHdmiSdiExtenderBlock::mEdidSampStr, value);
    }
    void RukPlusEDIDAudCh(int value)
    {
        StoreAndWrite(&CHdmiSdiExtenderBlock::mEdidMaxAudioChannel, value);
    }
    void RukPlusEDIDFormat(int value) { SelectEdidFormat(value); }

private:
    // The type is only forward-declared here, so the destructor has to be defined where it is
    // complete.
    std::unique_ptr<Ui_RukPlusUi> mUi;
};
