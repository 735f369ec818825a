/*
 * Connects the controls of the RukFiberUi form to the fibre converter's block. A slot passes the
 * new value to the base class, which stores it in the block that ModelBlock returns and writes the
 * block out. Simple settings are named by member pointer; audio and EDID format go through base
 * methods that translate the value first.
 */
#pragma once

#include <memory>

#include "models/rukplusfamily/rukplusfamilypanel.h"

class Ui_RukFiberUi;

// The RUK-FIBR (module type 26), form RukFiberUi: the RUK-PLUS panel with the
// fibre converter's own status display.
class RukFiberPanel : public RukPlusFamilyPanel
{
    Q_OBJECT

public:
    RukFiberPanel(MainWindow& window, QWidget* container);
    ~RukFiberPanel() override;

    void InitUi() override;

    Ui_RukFiberUi& Ui() { return *mUi; }

    void UpdateDebugTabRukFiber() { UpdateDebugTab(); }

protected:
    CSdiOutExtenderBlock* ModelBlock() const override;

private slots:
    void RukFiberSelectmPtoPsF(int index)
    {
        StoreAndWrite(&CSdiOutExtenderBlock::mEnablePtoPsF, index);
    }
    void RukFiberSelectSmpteRange(int value)
    {
        StoreAndWrite(&CSdiOutExtenderBlock::mRgbRange, value);
    }
    void RukFiberSelect3GMode(int value) { StoreAndWrite(&CSdiOutExtenderBlock::m3GMode, value); }
    // A member of the HDMI class selects the StoreAndWrite overload that first casts the block to
    // that class.
    void RukFiberSelectFRC(int value) { StoreAndWrite(&CHdmiSdiExtenderBlock::mFrc, value); }
    void RukFiberSelectAudio(int index) { SelectAudio(index); }
    void RukFiberSelectAnalogMap(int index) { SelectAnalogMap(index); }
    // One click toggles both radio buttons. The base ignores the call with false, then stores 0
    // for conversion or 1 for pass-through.
    void RukFiberHdmiAudioConversion(bool bChecked) { AudioConversion(bChecked); }
    void RukFiberSelectAudioChannelSelection(int value) { SelectAudioChannelSelection(value); }
    void RukFiberEDIDColorSpace(int value)
    {
        StoreAndWrite(&CHdmiSdiExtenderBlock::mEdidSampStr, value);
    }
    void RukFiberEDIDAudCh(int value)
    {
        StoreAndWrite(&CHdmiSdiExtenderBlock::mEdidMaxAudioChannel, value);
    }
    // The item is translated to a format code before it is stored: item 1 becomes code 4.
    void RukFiberEDIDFormat(int value) { SelectEdidFormat(value); }

private:
    std::unique_ptr<Ui_RukFiberUi> mUi;
};
