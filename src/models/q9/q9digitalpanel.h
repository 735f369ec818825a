#pragma once

#include <QString>

#include <memory>

#include "models/q9/q9digitalblock.h"
#include "models/q9/q9panel.h"

class Ui_Q9DigitalUi;

// The Q9DIGITL panel (module type 8, analog video in, SDI out), form
// Q9DigitalUi: three input settings, the picture with what the converter
// detects on each analog connector and sends out as SDI, and a Debug page
// in developer runs.
class Q9DigitalPanel : public Q9Panel
{
    Q_OBJECT

public:
    static const Q9Traits kModel;

    // The five texts a detected ADC mode shows on the picture.
    struct InputTexts
    {
        QString mConnector1;
        QString mConnector2;
        QString mConnector3;
        QString mVideoFormat;
        QString mColourStandard;
    };

    Q9DigitalPanel(MainWindow& window, QWidget* container);
    ~Q9DigitalPanel() override;

    void InitUi() override;
    void UpdateUi() override;
    void SetEnableState(bool enable, bool show) override;
    CCmdEngine::ResultCode LoadRegisters(const CCmdEngine& engine) override;
    void UpdateStatusUi() override;

    // Fills the texts and the input format from an ADC mode; writes nothing
    // for a mode without texts, so the caller's values stand.
    static void Q9DigitalGetCurrentInputStatus(CQ9Digital::AdcMode mode, bool wholeRates,
                                               InputTexts& texts,
                                               CQ9Digital::InputFormat& inputFormat);
    // "<code>  (<name>)" of an ADC mode as the Debug page shows it.
    static QString AdcModeDebugText(int mode);

    void Q9DigitalDrawInputGrouping(bool standardDefinition, bool inputDetected,
                                    CQ9Digital::InputFormat inputFormat);
    void UpdateDebugTabQ9Digital();

    Ui_Q9DigitalUi& Ui() { return *mUi; }

private slots:
    void Q9DigitalInputFormatModeComboBoxChanged(int index);
    void Q9DigitalInputColorSpaceModeComboBoxChanged(int index);
    void Q9DigitalInputPedestalModeComboBoxChanged(int index);

private:
    // The pedestal's "On" offered only where the converter keeps it; why
    // not, as NoPedestalWhy gives it, on the list and the item.
    void OfferPedestal(const QString& why);

    std::unique_ptr<Ui_Q9DigitalUi> mUi;
};
