#pragma once

#include <memory>

#include "models/rukplusfamily/rukplusfamilypanel.h"

class Ui_JxRSdiUi;

// The JX-R-SDI panel (module type 20), form JxRSdiUi: the RUK-PLUS panel's
// shape for an HDBaseT input, without EDID, frame-rate or analog-map
// selects, with right-facing LED pictures.
class JxRSdiPanel : public RukPlusFamilyPanel
{
    Q_OBJECT

public:
    JxRSdiPanel(MainWindow& window, QWidget* container);
    ~JxRSdiPanel() override;

    void InitUi() override;

    Ui_JxRSdiUi& Ui() { return *mUi; }

    void UpdateDebugTabJxRSdi() { UpdateDebugTab(); }

protected:
    CSdiOutExtenderBlock* ModelBlock() const override;

private slots:
    void JxRSdiSelectmPtoPsF(int index)
    {
        StoreAndWrite(&CSdiOutExtenderBlock::mEnablePtoPsF, index);
    }
    void JxRSdiSelectSmpteRange(int value)
    {
        StoreAndWrite(&CSdiOutExtenderBlock::mRgbRange, value);
    }
    void JxRSdiSelect3GMode(int value) { StoreAndWrite(&CSdiOutExtenderBlock::m3GMode, value); }
    void JxRSdiSelectAudio(int index) { SelectAudio(index); }
    void JxRSdiHdBaseTAudioConversion(bool bChecked) { AudioConversion(bChecked); }
    void JxRSdiSelectAudioChannelSelection(int value) { SelectAudioChannelSelection(value); }

private:
    std::unique_ptr<Ui_JxRSdiUi> mUi;
};
