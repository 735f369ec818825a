#pragma once

#include <QString>

#include <memory>

#include "models/common/statusleds.h"
#include "models/q9/q9analogblock.h"
#include "models/q9/q9panel.h"

class Ui_Q9AnalogUi;

// The Q9ANALOG panel (module type 9, SDI in, analog video out), form
// Q9AnalogUi: the Q9DIGITL's panel mirrored, with an LED and, on its Debug
// page, the payload identifier of the SDI input.
class Q9AnalogPanel : public Q9Panel
{
    Q_OBJECT

public:
    static const Q9Traits kModel;

    // The five texts a DAC mode shows on the picture.
    struct OutputTexts
    {
        QString mConnector1;
        QString mConnector2;
        QString mConnector3;
        QString mVideoFormat;
        QString mColourStandard;
    };

    Q9AnalogPanel(MainWindow& window, QWidget* container);
    ~Q9AnalogPanel() override;

    void InitUi() override;
    void UpdateUi() override;
    void SetEnableState(bool enable, bool show) override;
    CCmdEngine::ResultCode LoadRegisters(const CCmdEngine& engine) override;
    void UpdateStatusUi() override;

    // The output texts of the block's DAC mode; every text empty and composite
    // false for a mode without texts (or no block).
    static void Q9AnalogGetCurrentOutputStatus(const CQ9Analog* block, bool wholeRates,
                                               bool& composite, OutputTexts& texts);
    // "<code>  (<name>)" of a DAC mode as the Debug page shows it.
    static QString DacModeDebugText(int mode);
    // Appends the SDI input's payload identifier as the Debug page shows it.
    static void UpdateDebugSdiPayloadIDQ9Analog(const CQ9Analog* block, QString& text);

    void Q9AnalogDrawInputGrouping(bool composite, bool inputPresent);
    void UpdateDebugTabQ9Analog(bool refreshDetails);
    void UpdateDebugTabTextEditQ9Analog(const CQ9Analog* block);

    Ui_Q9AnalogUi& Ui() { return *mUi; }

private slots:
    void Q9AnalogOutputFormatModeComboBoxChanged(int index);
    void Q9AnalogOutputColorSpaceModeComboBoxChanged(int index);
    void Q9AnalogOutputPedestalModeComboBoxChanged(int index);
    void Q9AnalogDebugUpdatePushButtonChanged();

private:
    std::unique_ptr<Ui_Q9AnalogUi> mUi;
    StatusLeds mLeds;
};
