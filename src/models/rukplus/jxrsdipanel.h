#pragma once

#include <memory>

#include "models/rukplus/rukplusfamilypanel.h"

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
        StoreSetting(&CSdiOutExtenderBlock::mEnablePtoPsF, index);
    }
    void JxRSdiSelectSmpteRange(int value)
    {
        StoreSetting(&CSdiOutExtenderBlock::mRgbRange, value);
    }
    void JxRSdiSelect3GMode(int value) { StoreSetting(&CSdiOutExtenderBlock::m3GMode, value); }
    void JxRSdiSelectAudio(int index) { SelectAudio(index); }
    void JxRSdiHdBaseTAudioConversion(bool bChecked) { AudioConversion(bChecked); }
    void JxRSdiSelectAudioChannelSelection(int value) { SelectAudioChannelSelection(value); }

private:
    std::unique_ptr<Ui_JxRSdiUi> mUi;
};
